#include "game/ui/presentation_types.h"

#include "engine/data/type_registry.h"
#include "game/ui/bone_attacher.h"
#include "game/ui/go_activator.h"
#include "game/ui/press_sound.h"
#include "game/ui/to_world_attacher.h"
#include "game/ui/vert_minus_camera_fov.h"
#include "game/ui/view_center.h"

void RegisterPresentationTypes() {
    engine::TypeRegistry::RegisterComponent<GOActivator>();
    engine::TypeRegistry::RegisterComponent<BoneAttacher>();
    engine::TypeRegistry::RegisterComponent<ViewCenter>();
    engine::TypeRegistry::RegisterComponent<UI::ToWorldAttacher>();
    engine::TypeRegistry::RegisterComponent<VertMinusCameraFOV>();
    engine::TypeRegistry::RegisterComponent<UI::PressSound>();
}
