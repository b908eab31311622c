#include "game/ball/block.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/haptics/haptics.h"
#include "game/ball/block_reaction.h"

Block* Block::Of(const engine::Transform* resolved) {
    return resolved ? resolved->GetGameObject().GetComponent<Block>() : nullptr;
}

void Block::Feedback() {
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(source->Clip());
    const engine::HapticType type = overrideHaptic ? overriderType : engine::HapticType::SoftImpact;
    try {
        engine::Haptics::Play(type, {.fallbackToVibration = false, .rumbleController = true, .owner = this,
                                     .controllerId = -1});
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
    } catch (...) {
        engine::Log::Error("The haptic pulse failed with an exception that carries no message.");
    }
}

void Block::React() {
    if (auto* reaction = GetGameObject().GetComponent<BlockReaction>()) reaction->Play();
}

void Block::Reflect(engine::FieldVisitor& v) {
    v.Field("audioSource", audioSource);
    v.Field("overrideHaptic", overrideHaptic);
    v.Field("overriderType", overriderType);
}
