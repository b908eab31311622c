#include "app/replay_player.h"

#include <cstdio>
#include <cstring>
#include <exception>

#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/core/transform.h"
#include "game/ball/ball.h"
#include "game/ball/power_slider.h"
#include "game/flow/board_layout.h"
#include "game/flow/game_root.h"
#include "game/flow/replay_capture.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"

// Follows the ball at every physics step of the roll (while the play is in
// Game), summing up each new position it takes.
class BallPathProbe : public engine::Component {
    DEFLECT_COMPONENT(BallPathProbe)
public:
    void FixedUpdate() override {
        GameRoot* root = engine::FindObjectOfType<GameRoot>();
        if (!root || root->CurrentState() != GameStates::Game) return;
        const glm::vec3 p = GetTransform().Position();
        if (steps_ > 0 && p == last_) return;
        last_ = p;
        ++steps_;
        for (float v : {p.x, p.y, p.z}) {
            std::uint32_t bits;
            std::memcpy(&bits, &v, sizeof bits);
            for (int shift = 0; shift < 32; shift += 8) {
                hash_ ^= (bits >> shift) & 0xFFu;
                hash_ *= 16777619u;
            }
        }
    }
    std::uint32_t Hash() const noexcept { return hash_; }
    int Steps() const noexcept { return steps_; }

private:
    glm::vec3 last_{0.0f};
    std::uint32_t hash_ = 2166136261u;
    int steps_ = 0;
};

void ReplayPlayer::Update() {
    if (done_) return;
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    if (!root) return;
    switch (root->CurrentState()) {
        case GameStates::Building:
            if (built_) break;
            built_ = true;
            try {
                BuildReplayBoard(code_, text_, BoardLayout::Current());
            } catch (const std::exception& e) {
                engine::Log::Error(e.what());
                refused_ = done_ = true;
            }
            break;
        case GameStates::PowerSelect:
            if (launched_) break;
            if (PowerSlider* slider = engine::FindObjectOfType<PowerSlider>()) {
                launched_ = true;
                // Following from before the launch: the first physics step of the roll is counted.
                if (root->Ball()) probe_ = &root->Ball()->GetGameObject().AddComponent<BallPathProbe>();
                slider->PowerSelected.Invoke(code_.power);
            }
            break;
        case GameStates::Finish: {
            const auto& data = UIRoot::Instance().ResultScreen()->CurrentData();
            won_ = data && data->IsWin;
            done_ = true;
            const int steps = probe_ ? probe_->Steps() : 0;
            hash_ = probe_ ? probe_->Hash() : 0;
            char line[160];
            std::snprintf(line, sizeof line, "Replay of level %d: %s; ball path %08x over %d steps.",
                          code_.levelIndex + 1, won_ ? "won" : "lost", static_cast<unsigned>(hash_), steps);
            engine::Log::Info(line);
            break;
        }
        default: break;
    }
}
