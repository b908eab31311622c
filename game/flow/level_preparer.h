#pragma once
// LevelPreparer: the controller of the Loading phase. On entry it turns the
// level scene's buildable blocks into the puzzle: each block is matched with
// the ground cell below it (a snap point is put on the cell, the block learns
// its offset from the cell), the blocks go to the build panel in the order of
// their PreferredPosition (the pairing rule of block_pairing.h, which the
// board model follows too), the ball's trail starts following the ball, and
// Loaded is fired. On exit it hands the snap points on as its exit data.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/board/block_pairing.h"
#include "game/board/level_reader.h"
#include "statemachine/state_controller.h"
#include "statemachine/state_data.h"

namespace Core {
class SnapPoint;
class BuildableItem;
}  // namespace Core

class LevelPreparer : public engine::Component, public Orvane::StateMachine::IStateController {
    DEFLECT_COMPONENT(LevelPreparer)
public:
    class ExitData : public Orvane::StateMachine::ExitDataBase {
    public:
        // The level's snap points, in block order.
        std::vector<engine::Ref<Core::SnapPoint>> SnapPoints;
    };

    // Cells below this z form the reserve area: their blocks get no snap point.
    static constexpr float kReserveAreaZ = Puzzle::kReserveAreaZ;

    void OnEntered(std::shared_ptr<Orvane::StateMachine::EnterDataBase> data) override;
    std::shared_ptr<Orvane::StateMachine::ExitDataBase> OnExited() override;
    void Reflect(engine::FieldVisitor& v) override;

    // The board model of the level as this preparation found it (see
    // loaded_level.h): what the hints search. Empty before OnEntered.
    const Puzzle::LevelReading& LoadedLevel() const noexcept { return loadedLevel_; }

private:
    std::vector<engine::Ref<Core::SnapPoint>> PrepareLevelBlocks(const std::vector<Core::BuildableItem*>& items);
    Core::SnapPoint& CreateSnapPoint(const glm::vec3& position);

    engine::Ref<Core::SnapPoint> snapPointTemplate;
    engine::Ref<engine::Transform> ballTrail;
    std::vector<engine::Ref<Core::SnapPoint>> resultSnapPoints;
    Puzzle::LevelReading loadedLevel_;
};
