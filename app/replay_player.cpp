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
                slider->PowerSelected.Invoke(code_.power);
            }
            break;
        case GameStates::Game:
            if (root->Ball()) {
                const glm::vec3 p = root->Ball()->GetTransform().Position();
                Follow(p.x, p.y, p.z);
            }
            break;
        case GameStates::Finish: {
            const auto& data = UIRoot::Instance().ResultScreen()->CurrentData();
            won_ = data && data->IsWin;
            done_ = true;
            char line[160];
            std::snprintf(line, sizeof line, "Replay of level %d: %s; ball path %08x over %d frames.",
                          code_.levelIndex + 1, won_ ? "won" : "lost", static_cast<unsigned>(hash_), frames_);
            engine::Log::Info(line);
            break;
        }
        default: break;
    }
}

void ReplayPlayer::Follow(const float x, const float y, const float z) {
    for (float v : {x, y, z}) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int shift = 0; shift < 32; shift += 8) {
            hash_ ^= (bits >> shift) & 0xFFu;
            hash_ *= 16777619u;
        }
    }
    ++frames_;
}
