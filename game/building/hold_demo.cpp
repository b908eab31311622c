/*
 * A block dropped in Building with a free cell left starts a delayed task, which then has the
 * tutorial hand act out a move from that block to the nearest free cell. pending_ covers the wait
 * and showing_ the demonstration, and Update watches both to notice the hand finishing or to call
 * Stop. The drop subscription is given up when the wait begins and taken again by Stop if it ends
 * that wait.
 */
#include "game/building/hold_demo.h"

#include <limits>

#include <glm/geometric.hpp>

#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/tasks/wait.h"
#include "game/building/buildable_item.h"
#include "game/building/builder.h"
#include "game/building/builder_tutorial.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"

namespace Core {

namespace {

using BlockListener = engine::Delegate<void(BuildableItem&)>;

bool InBuilding() {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    return root && root->CurrentState() == GameStates::Building;
}

// The free cell nearest to `block`'s cell, or none.
SnapPoint* NearestFreeCell(const BuildableItem& block) {
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (!root || !block.BuiltPoint()) return nullptr;
    const glm::vec3 from = block.BuiltPoint()->BlockPosition();
    SnapPoint* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    // Occupied cells are skipped, and the block's own cell with them while it is occupied. Of two
    // cells equally near, the first in the list wins, because the comparison is strict.
    for (const auto& ref : root->SnapPoints()) {
        SnapPoint* point = ref.Get();
        if (!point || !point->IsFree()) continue;
        const float d = glm::distance(point->BlockPosition(), from);
        if (d < bestDistance) bestDistance = d, best = point;
    }
    return best;
}

}  // namespace

void HoldDemo::Start() {
    // Once the demonstration is stored as shown there is no subscription, so neither flag is ever
    // set and Update returns at once.
    if (PlayerData::Instance().IsHoldShown()) return;
    builder_ = engine::FindObjectOfType<Builder>();
    Listen();
}

void HoldDemo::Listen() {
    if (builder_) dropped_ = builder_->BlockDropped().Subscribe(BlockListener::Method<&HoldDemo::OnDropped>(this));
}

void HoldDemo::OnDropped(BuildableItem& block) {
    if (pending_ || showing_ || PlayerData::Instance().CurrentLevel() == 1 || PlayerData::Instance().IsHoldShown()) return;
    if (!InBuilding() || !NearestFreeCell(block)) return;
    // Only a drop that passes both tests ends the listening; after an unsuitable one the next drop
    // gets its chance.
    dropped_.Reset();
    block_ = &block;
    pending_ = true;
    ShowAfterDelay();
}

engine::Task HoldDemo::ShowAfterDelay() {
    // The delay is passed in milliseconds, so 0.5 becomes 500. A false result ends the task before
    // it touches any member, as the component may be gone by then.
    if (!co_await engine::Delay(static_cast<int>(delay * 1000.0f), DestroyCancellationToken())) co_return;
    // Stop does not end this task; it clears pending_, and the task finds that out here.
    if (!pending_) co_return;
    pending_ = false;
    BuildableItem* block = block_.Get();
    // The board may have changed during the wait, so the block and its nearest free cell are
    // looked up afresh.
    SnapPoint* to = block ? NearestFreeCell(*block) : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    BuilderTutorial* hand = engine::FindObjectOfType<BuilderTutorial>();
    if (!to || !camera || !hand || !InBuilding()) co_return;
    // Stored before the hand starts, so a demonstration the player cuts short still counts as
    // shown.
    PlayerData::Instance().SetIsHoldShown(true);
    // A non-null `to` implies a live block with a BuiltPoint, since NearestFreeCell returns null
    // without one; that is why neither is tested here.
    hand->ShowHoldAndMove(camera->WorldToScreenPoint(block->BuiltPoint()->GetTransform().Position()),
                          camera->WorldToScreenPoint(to->GetTransform().Position()));
    showing_ = true;
}

void HoldDemo::Update() {
    if (!pending_ && !showing_) return;
    BuilderTutorial* hand = engine::FindObjectOfType<BuilderTutorial>();
    // The hand has finished by itself or is gone, so there is nothing to hide and only the flag is
    // cleared.
    if (showing_ && (!hand || !hand->Demonstration().IsActive())) {
        showing_ = false;
        return;
    }
    const bool handBusy = builder_ && builder_->Target();
    if (engine::Input::PointerDown() || handBusy || !InBuilding()) Stop();
}

void HoldDemo::Stop() {
    // A pending demonstration that never showed may show on a later drop.
    if (pending_) Listen();
    // This comes after the test above, which needs the old value to know whether to listen again.
    pending_ = false;
    if (showing_)
        if (BuilderTutorial* hand = engine::FindObjectOfType<BuilderTutorial>()) hand->Hide();
    showing_ = false;
}

void HoldDemo::Reflect(engine::FieldVisitor& v) {
    v.Field("delay", delay);
}

}  // namespace Core
