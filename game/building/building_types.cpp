#include "game/building/building_types.h"

#include "engine/data/type_registry.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/drawer_item.h"
#include "game/building/hand_view.h"
#include "game/building/hold_demo.h"
#include "game/building/hold_hint.h"
#include "game/building/panel_rows.h"
#include "game/building/reset_button.h"
#include "game/building/preview_drawer.h"
#include "game/building/snap_point.h"

void RegisterBuildingTypes() {
    engine::TypeRegistry::RegisterComponent<Core::SnapPoint>();
    engine::TypeRegistry::RegisterComponent<Core::BuildableItem>();
    engine::TypeRegistry::RegisterComponent<Core::Builder>();
    engine::TypeRegistry::RegisterComponent<UI::BuildPanel>();
    engine::TypeRegistry::RegisterComponent<UI::BuildItem>();
    engine::TypeRegistry::RegisterComponent<PreviewDrawer>();
    engine::TypeRegistry::RegisterComponent<DrawerItem>();
    engine::TypeRegistry::RegisterComponent<Core::HandView>();
    engine::TypeRegistry::RegisterComponent<UI::PanelRows>();
    engine::TypeRegistry::RegisterComponent<Core::HoldHint>();
    engine::TypeRegistry::RegisterComponent<Core::HoldDemo>();
    engine::TypeRegistry::RegisterComponent<Core::ResetButton>();
}
