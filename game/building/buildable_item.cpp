#include "game/building/buildable_item.h"

namespace Core {

void BuildableItem::Reflect(engine::FieldVisitor& v) {
    v.Field("PreferredPosition", PreferredPosition);
}

}  // namespace Core
