#include "game/ui/screen_curtain.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/objects.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_options.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/canvas_group.h"
#include "game/flow/game_root.h"
#include "game/ui/level_error_screen.h"

namespace UI {

namespace {

// A level is on screen once its game root has left Loading; a level that
// could not be opened shows the error screen instead.
bool LevelShown() {
    if (GameRoot* root = engine::FindObjectOfType<GameRoot>(); root && root->CurrentState() != GameStates::Loading)
        return true;
    return engine::FindObjectOfType<LevelErrorScreen>() != nullptr;
}

engine::Tween FadeTo(engine::CanvasGroup& group, float to, float seconds, engine::Ease ease) {
    engine::Ref<engine::CanvasGroup> target(&group);
    return engine::TweenService::Current()
        .To<float>([target] { return target->Alpha(); }, [target](float a) { target->SetAlpha(a); }, to, seconds)
        .SetEase(ease)
        .SetLink(group);
}

}  // namespace

void ScreenCurtain::Awake() {
    if (ScreenCurtain* kept = current_.Get(); kept && kept != this) {
        // A later Loading scene's curtain: the first one stays.
        engine::Destroy(&GetGameObject());
        return;
    }
    current_ = this;
    if (!GetTransform().Parent()) engine::SceneManager::DontDestroyOnLoad(GetGameObject());
}

void ScreenCurtain::Start() {
    if (current_.Get() != this) return;
    if (group) {
        group->SetAlpha(1.0f);
        group->SetBlocksRaycasts(false);
        group->SetInteractable(false);
    }
    if (title) title->SetAlpha(1.0f);
    phase_ = Phase::Closed;
    closedAt_ = engine::Time::UnscaledTime();
}

void ScreenCurtain::OnDestroy() {
    if (current_.Get() == this) current_.Reset();
}

bool ScreenCurtain::IsCovering() const noexcept { return phase_ != Phase::Clear; }

float ScreenCurtain::Opacity() const noexcept { return group ? group->Alpha() : 0.0f; }

bool ScreenCurtain::CloseThen(std::function<void()> then) {
    if (!group || !then) return false;
    if (phase_ == Phase::Closing) return true;
    if (motion_.IsActive()) motion_.Kill(false);
    if (title) title->SetAlpha(0.0f);
    phase_ = Phase::Closing;
    betweenLevels_ = true;
    motion_ = FadeTo(*group, 1.0f, closeSeconds, engine::Ease::InQuad);
    motion_.OnComplete([this, then = std::move(then)] {
        phase_ = Phase::Closed;
        closedAt_ = engine::Time::UnscaledTime();
        then();
    });
    return true;
}

void ScreenCurtain::Update() {
    // Only a closed curtain looks for its level; it costs one search a frame
    // for the few frames a level takes to load.
    if (phase_ != Phase::Closed || !LevelShown()) return;
    const double stood = engine::Time::UnscaledTime() - closedAt_;
    // The splash stands its time; between levels the curtain lifts at once.
    const float wait = title && title->Alpha() > 0.0f ? std::max(0.0f, splashSeconds - static_cast<float>(stood)) : 0.0f;
    Lift(wait);
}

void ScreenCurtain::Lift(float after) {
    if (!group) return;
    phase_ = Phase::Lifting;
    engine::Sequence lift = engine::TweenService::Current().CreateSequence();
    lift.Insert(after, FadeTo(*group, 0.0f, liftSeconds, engine::Ease::OutQuad));
    lift.SetLink(*this);
    lift.OnComplete([this] {
        phase_ = Phase::Clear;
        betweenLevels_ = false;
        if (title) title->SetAlpha(0.0f);
    });
    motion_ = lift;
}

void ScreenCurtain::Reflect(engine::FieldVisitor& v) {
    v.Field("group", group);
    v.Field("title", title);
    v.Field("splashSeconds", splashSeconds);
    v.Field("liftSeconds", liftSeconds);
    v.Field("closeSeconds", closeSeconds);
}

}  // namespace UI
