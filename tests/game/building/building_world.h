#pragma once
// A small board for the building tests: a top-down main camera over the
// ground plane, the game's physics layers, snap points cloned from the game's
// snap point prefab, template blocks far off the board, and a Builder.

#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/objects.h"
#include "engine/core/scene.h"
#include "engine/data/assets.h"
#include "engine/data/instantiate.h"
#include "engine/data/project.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/physics_settings.h"
#include "engine/platform/headless/headless_world.h"
#include "engine/render/camera.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/building_types.h"
#include "game/building/snap_point.h"
#include "game/levels/levels_types.h"
#include "game/ui/presentation_types.h"

namespace buildtest {

inline int InputLayer() { return engine::LayerMask::NameToLayer("Input"); }
inline int GroundLayer() { return engine::LayerMask::NameToLayer("Ground"); }

class BuildingWorld {
public:
    explicit BuildingWorld(engine::HeadlessOptions options = {}) : world(options), scene(world.CreateScene("Main")) {
        engine::PhysicsSettings::Reset();
        engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
        RegisterLevelsTypes();  // the settings folder holds their assets too
        RegisterBuildingTypes();
        RegisterPresentationTypes();
        engine::ApplyPhysicsLayerSettings();

        // Straight down from 30 units up: screen x is world x, screen up is world z.
        auto& cameraObject = engine::GameObject::Create("Main Camera");
        cameraObject.GetTransform().SetPosition({0, 30, 0});
        cameraObject.GetTransform().SetEulerAngles({90, 0, 0});
        camera = &cameraObject.AddComponent<engine::Camera>();
        camera->SetIsMain(true);

        builder = &engine::GameObject::Create("Builder").AddComponent<Core::Builder>();
    }
    ~BuildingWorld() {
        engine::Layers::ResetToDefaults();
        engine::PhysicsSettings::Reset();
    }

    // A ground cell at `cell` (y = 0) with a snap point from the game's prefab
    // 0.05 above it, tied to the cell as the level preparation does.
    Core::SnapPoint& AddSnapPoint(const glm::vec3& cell) {
        auto& ground = engine::GameObject::Create("Cell");
        ground.SetLayer(GroundLayer());
        ground.GetTransform().SetPosition(cell);
        grounds.push_back(&ground);
        auto& prefab = engine::Assets::LoadPrefab("assets/prefabs/snap_point.prefab");
        auto& point = *engine::Instantiate(prefab, cell + glm::vec3(0, 0.05f, 0), glm::quat(1, 0, 0, 0))
                           .GetComponent<Core::SnapPoint>();
        point.Init(ground, cell);
        return point;
    }

    // A template block as the panel leaves it: far off the board, with a solid
    // collider of its own on the default layer (which the Builder must not see).
    Core::BuildableItem& AddTemplate(const std::string& name, const glm::vec3& position,
                                     const glm::vec3& positionInBlock = glm::vec3(0.0f)) {
        auto& block = engine::GameObject::Create(name);
        block.GetTransform().SetPosition(position);
        block.AddComponent<engine::BoxCollider>().SetSize({4, 1, 4});
        auto& item = block.AddComponent<Core::BuildableItem>();
        item.SetPositionInBlock(positionInBlock);
        return item;
    }

    glm::vec2 ScreenOf(const glm::vec3& point) const { return glm::vec2(camera->WorldToScreenPoint(point)); }

    void Press(const glm::vec3& at, int frames = 1) {
        world.Platform().PointerDown(ScreenOf(at));
        world.Step(frames);
    }
    void Move(const glm::vec3& to, int frames = 1) {
        world.Platform().PointerMove(ScreenOf(to));
        world.Step(frames);
    }
    void Release(const glm::vec3& at, int frames = 1) {
        world.Platform().PointerUp(ScreenOf(at));
        world.Step(frames);
    }

    // The blocks that stand built on a snap point, in scene order.
    static std::vector<Core::BuildableItem*> BuiltBlocks() {
        std::vector<Core::BuildableItem*> built;
        for (auto* item : engine::FindObjectsOfType<Core::BuildableItem>())
            if (item->BuiltPoint()) built.push_back(item);
        return built;
    }

    engine::HeadlessWorld world;
    engine::Scene& scene;
    engine::Camera* camera = nullptr;
    Core::Builder* builder = nullptr;
    std::vector<engine::GameObject*> grounds;
};

}  // namespace buildtest
