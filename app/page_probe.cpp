// What the page's scripts may ask the running game (browser build only): its
// phase, level and where a finger would act next, as JSON. The browser test
// plays by touch with it; positions are CSS pixels from the page's top-left
// corner, as touch events carry them.

#include <exception>
#include <string>

#include <emscripten.h>
#include <nlohmann/json.hpp>

#include "app/play_targets.h"
#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/objects.h"
#include "engine/core/time.h"
#include "engine/platform/web/web_layered_backend.h"
#include "engine/platform/web/web_platform.h"
#include "engine/render/gl/gl_render_backend.h"
#include "engine/render/render_system.h"
#include "engine/storage/stored_settings.h"
#include "game/flow/game_root.h"
#include "game/flow/game_states.h"
#include "game/levels/level_builder.h"
#include "game/ui/music_player.h"
#include "game/ui/result_screen.h"
#include "game/ui/share_button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/ui_root.h"

namespace {

// Keys are added as they apply, so a script has to test for a key before reading it. Without a
// running engine on the web platform the object stays empty. A target that is hidden or still
// moving leaves its key out, which tells the script to ask again later.
nlohmann::json State() {
    nlohmann::json out = nlohmann::json::object();
    engine::Engine* engine = engine::Engine::CurrentOrNull();
    auto* web = engine ? dynamic_cast<engine::WebPlatform*>(&engine->GetPlatform()) : nullptr;
    if (!web) return out;
    auto page = [web](glm::vec2 p) {
        glm::vec2 css = web->ToPage(p);
        return nlohmann::json::array({css.x, css.y});
    };
    out["level"] = LevelBuilder::CurrentLevel();
    out["resting"] = web->Resting();
    out["frames"] = engine::Time::FrameCount();
    // The drawing figures exist for the layered web backend alone; with another backend the cast
    // gives null and these keys are left out.
    if (auto* gl = dynamic_cast<engine::WebLayeredBackend*>(&engine::RenderSystem::Current().Backend())) {
        out["sceneScale"] = gl->SceneScale();
        out["sceneMultisampled"] = gl->SceneMultisampled();
        out["sceneFrames"] = gl->SceneFramesDrawn();
        out["interfaceFrames"] = gl->InterfaceFramesDrawn();
        const engine::GlFrameStats& stats = gl->Scene().LastFrameStats();
        out["sceneDrawCalls"] = stats.sceneDrawCalls;
        out["sceneTriangles"] = stats.triangles;
    }
    out["storedLevel"] = engine::StoredSettings::GetInt("Level", 0);
    GameRoot* root = engine::FindObjectOfType<GameRoot>();
    // Unlike the optional keys, "state" is present whenever the web platform runs: null means that
    // no GameRoot exists yet.
    out["state"] = root ? nlohmann::json(ToString(root->CurrentState())) : nlohmann::json(nullptr);
    if (auto drag = NextPanelDrag()) out["drag"] = {{"from", page(drag->from)}, {"to", page(drag->to)}};
    if (auto slider = PowerSliderRect()) {
        // Screen pixels count up from the bottom and page pixels down from the top, so the
        // rectangle's minimum corner becomes the lower one on the page. The min and abs calls sort
        // the corners again. With one CSS pixel per screen pixel on a page 600 high, a slider from
        // y 100 to 200 converts to 500 and 400, giving top 400 and height 100.
        glm::vec2 a = web->ToPage(slider->Min()), b = web->ToPage(slider->Max());
        out["slider"] = {{"left", std::min(a.x, b.x)}, {"top", std::min(a.y, b.y)},
                         {"width", std::abs(b.x - a.x)}, {"height", std::abs(b.y - a.y)}};
    }
    if (auto gear = SettingsGearCentre()) out["gear"] = page(*gear);
    if (auto music = MusicSwitchCentre()) out["musicSwitch"] = page(*music);
    // A missing "music" key means there is no player object; null means the player exists but has
    // no clip playing.
    if (MusicPlayer* music = MusicPlayer::Current()) {
        engine::Ref<engine::AudioClip> clip = music->Playing();
        out["music"] = clip ? nlohmann::json(clip->Name()) : nlohmann::json(nullptr);
    }
    // The result screen is looked at in the Finish state alone. Its data is tested separately, so
    // "win" is left out while the screen holds no result.
    if (root && root->CurrentState() == GameStates::Finish) {
        if (auto button = ResultButtonCentre()) out["button"] = page(*button);
        const auto& data = UIRoot::Instance().ResultScreen()->CurrentData();
        if (data) out["win"] = data->IsWin;
        auto* share = engine::FindObjectOfType<UI::ShareButton>();
        // The button's place and the code are reported together, and not before there is a code to
        // share.
        if (share && !share->Code().empty()) {
            out["share"] = page(static_cast<const engine::RectTransform&>(share->GetTransform()).ScreenRect().Center());
            out["replayCode"] = share->Code();
            if (auto* label = share->GetGameObject().GetComponentInChildren<engine::Text>())
                out["shareLabel"] = label->GetText();
        }
    }
    return out;
}

}  // namespace

// The returned pointer belongs to the static string: the caller must copy the text before the next
// call overwrites it, and must not free it. Exceptions are caught here because the caller is
// script code behind a C interface; dump() itself throws on text that is not valid UTF-8. After a
// failure the script gets "{}", the same answer as with no game running.
extern "C" EMSCRIPTEN_KEEPALIVE const char* deflect_page_state() {
    static std::string text;
    try {
        text = State().dump();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("The page's probe of the game failed: ") + e.what());
        text = "{}";
    }
    return text.c_str();
}
