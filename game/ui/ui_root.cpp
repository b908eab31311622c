#include "game/ui/ui_root.h"

#include "game/building/build_panel.h"
#include "game/ui/result_screen.h"

void UIRoot::Reflect(engine::FieldVisitor& v) {
    ComponentSinglton<UIRoot>::Reflect(v);
    v.Field("buildPanel", buildPanel);
    v.Field("resultScreen", resultScreen);
}
