#include "game/ui/skin_tile.h"

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/ui/skins_panel.h"

namespace UI {

void SkinTile::Bind(SkinsPanel& panel, int index) {
    panel_ = &panel;
    index_ = index;
    if (button && !button->OnClick().HasListener(engine::Action::Method<&SkinTile::OnClick>(this)))
        clicked_ = button->OnClick().Subscribe(engine::Action::Method<&SkinTile::OnClick>(this));
}

void SkinTile::OnClick() {
    if (SkinsPanel* p = panel_.Get()) p->OnTile(index_);
}

void SkinTile::Reflect(engine::FieldVisitor& v) {
    v.Field("picture", picture);
    v.Field("swatch", swatch);
    v.Field("nameLabel", nameLabel);
    v.Field("stateLabel", stateLabel);
    v.Field("frame", frame);
    v.Field("button", button);
}

}  // namespace UI
