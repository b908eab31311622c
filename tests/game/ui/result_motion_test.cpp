// The result screen coming in: the dim, the header, the face (bouncing in
// after a win, drooping after a loss), the button, the confetti over the dim
// and the haptic pattern of the outcome, frame by frame.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/haptics/haptics.h"
#include "engine/haptics/recording_haptic_backend.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "game/ui/confetti_burst.h"
#include "game/ui/result_screen.h"
#include "game/ui/result_screen_motion.h"
#include "tests/engine/ui/ui_world.h"
#include "tests/game/ui/editor_fields.h"

namespace {

using gametest::Ref;
using uitest::Placement;

// Builds the screen and its motion in code, then records one Frame per world step, so tests can
// check the start, the path and the resting values of the animation separately.
class ResultMotion : public ::testing::Test {
protected:
    ResultMotion() {
        // Haptics state is static and shared between tests. One test here turns it off, so each
        // fixture turns it on again and sets the backend anew.
        engine::Haptics::SetBackend(nullptr);
        engine::Haptics::SetActive(true);
        auto& root = ui.Make("Result Screen", Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
        // Kept inactive while the components are added and their fields filled; Show activates it
        // later.
        root.GetGameObject().SetActive(false);
        dim = &root.GetGameObject().AddComponent<engine::Image>();
        // The alpha of 0.8 is the resting value the dim has to come back to after fading in from
        // 0. The header's y of -300 below plays the same part.
        dim->SetColor({0.05f, 0.07f, 0.12f, 0.8f});
        auto& confettiRect = ui.Make("Confetti", Placement{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, &root);
        confetti = &confettiRect.GetGameObject().AddComponent<UI::ConfettiBurst>();
        header = &ui.Make("Header", Placement{{0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -300}, {800, 200}}, &root);
        label = &header->GetGameObject().AddComponent<engine::Text>();
        face = &ui.Make("Icon", Placement{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {420, 420}}, &root);
        auto& icon = face->GetGameObject().AddComponent<engine::Image>();
        next = &ui.Make("Next", Placement{{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 300}, {600, 180}}, &root);
        next->GetGameObject().AddComponent<engine::Image>();
        auto& button = next->GetGameObject().AddComponent<engine::Button>();
        screen = &root.GetGameObject().AddComponent<UI::ResultScreen>();
        // Both outcomes share one sprite, since these tests look at movement and not at which
        // picture is shown.
        gametest::SetEditorFields(*screen, {{"winHeader", "LEVEL COMPLETE"}, {"loseHeader", "LEVEL FAILED"},
                                            {"winIcon", Ref(*sprite)}, {"loseIcon", Ref(*sprite)},
                                            {"headerLabel", Ref(*label)}, {"smileIcon", Ref(icon)},
                                            {"nextButton", Ref(button)}});
        motion = &root.GetGameObject().AddComponent<UI::ResultScreenMotion>();
        // The motion works on rects where the screen takes widgets, so "button" here is the Next
        // rect and not its Button component.
        gametest::SetEditorFields(*motion, {{"dim", Ref(*dim)}, {"header", Ref(*header)}, {"face", Ref(*face)},
                                            {"button", Ref(*next)}, {"confetti", Ref(*confetti)}});
    }

    // Scales are read from the x axis only, and the angle is in degrees.
    struct Frame {
        float dimAlpha, headerY, headerAlpha, faceScale, faceAngle, buttonScale;
        int confetti;
    };
    Frame Look() const {
        // glm::angle gives a size without a direction, so faceAngle tells how far the face leans
        // and not which way.
        glm::quat r = face->LocalRotation();
        return {dim->Color().a,           header->AnchoredPosition().y, label->Color().a, face->LocalScale().x,
                glm::degrees(glm::angle(r)), next->LocalScale().x,      confetti->LivePieces()};
    }
    // Shows the outcome and looks at every frame for `seconds`.
    std::vector<Frame> ShowAndFilm(bool isWin, double seconds = 0.8) {
        screen->Show({isWin, nullptr});
        // Frame 0 is taken right after Show, before any step, so it holds the starting pose. At 60
        // steps a second, 0.8 s adds 48 frames for 49 in all, and 3.0 s gives 181; film[i] is the
        // view after i steps.
        std::vector<Frame> frames{Look()};
        for (int i = 0; i < int(seconds * 60); ++i) {
            ui.world.Step();
            frames.push_back(Look());
        }
        return frames;
    }
    // Returns the types in the order they were played, from the whole recording and not just the
    // latest film, so a test that films twice gets the pulses of both.
    std::vector<engine::HapticType> Pulses() const {
        std::vector<engine::HapticType> types;
        const auto& pulses = engine::Haptics::Recorder()->Pulses();
        for (std::size_t i = 0; i < pulses.size(); ++i) types.push_back(pulses[i].type);
        return types;
    }

    uitest::UiWorld ui;
    std::unique_ptr<engine::Sprite> sprite = std::make_unique<engine::Sprite>("face", nullptr);
    engine::Image* dim = nullptr;
    engine::Text* label = nullptr;
    engine::RectTransform *header = nullptr, *face = nullptr, *next = nullptr;
    UI::ConfettiBurst* confetti = nullptr;
    UI::ResultScreen* screen = nullptr;
    UI::ResultScreenMotion* motion = nullptr;
};

TEST_F(ResultMotion, AWinComesInOverSeveralFramesEndsAsLaidOutAndBurstsConfettiOverTheDim) {
    // Three seconds leaves time for the last confetti to disappear, which the default 0.8 s is not
    // meant to cover.
    const std::vector<Frame> film = ShowAndFilm(true, 3.0);
    const Frame first = film.front(), last = film.back();
    EXPECT_FLOAT_EQ(first.dimAlpha, 0.0f);
    EXPECT_FLOAT_EQ(first.faceScale, 0.0f);
    EXPECT_FLOAT_EQ(first.buttonScale, 0.6f) << "it takes a press from the first frame";
    // It moves on most of its first 0.6 s of frames, the face overshooting once at least (a bounce).
    int changing = 0;
    float biggestFace = 0;
    // Compares 35 neighbouring pairs. A pair counts when either the face or the dim moved, and 20
    // are enough, so short rests between phases are allowed.
    for (std::size_t i = 1; i < 36; ++i) {
        changing += film[i].faceScale != film[i - 1].faceScale || film[i].dimAlpha != film[i - 1].dimAlpha;
        biggestFace = std::max(biggestFace, film[i].faceScale);
    }
    EXPECT_GE(changing, 20);
    // The face rests at scale 1, so a peak above 1.05 can only come from overshooting.
    EXPECT_GT(biggestFace, 1.05f);
    // And ends where the layout put everything.
    EXPECT_FLOAT_EQ(last.dimAlpha, 0.8f);
    EXPECT_FLOAT_EQ(last.headerY, -300.0f);
    EXPECT_FLOAT_EQ(last.faceScale, 1.0f);
    // The angle is worked out from a quaternion, so it gets a tolerance where the plain values are
    // compared as floats.
    EXPECT_NEAR(last.faceAngle, 0.0f, 1e-3);
    EXPECT_FLOAT_EQ(last.buttonScale, 1.0f);
    // A few hundred pieces fly a while after the dim is in, then all are gone.
    EXPECT_GE(confetti->PieceCount(), 200);
    // Frame 40 is about 0.67 s in, after the span checked for movement above.
    EXPECT_GE(film[40].confetti, 200);
    EXPECT_EQ(last.confetti, 0);
    // The confetti draws after the dim: it is a child of the screen.
    EXPECT_EQ(confetti->GetTransform().Parent(), &dim->GetTransform());
    // Comparing whole vectors checks the number and order of pulses as well as their types.
    EXPECT_EQ(Pulses(), (std::vector<engine::HapticType>{engine::HapticType::LightImpact,
                                                         engine::HapticType::LightImpact,
                                                         engine::HapticType::Success}));
}

TEST_F(ResultMotion, ALossDroopsTheFaceWithoutConfettiAndItsOwnPattern) {
    const std::vector<Frame> film = ShowAndFilm(false);
    for (const Frame& f : film) {
        // Checked on every frame and not just the last, so even a brief burst would show.
        EXPECT_EQ(f.confetti, 0);
        // The tiny margin is for float rounding; a visible overshoot is far larger.
        EXPECT_LE(f.faceScale, 1.0f + 1e-6f) << "a loss never pops";
    }
    EXPECT_FLOAT_EQ(film.back().faceScale, 1.0f);
    // Unlike the win, which ends upright, the loss keeps its lean as the resting pose.
    EXPECT_NEAR(film.back().faceAngle, 9.0f, 0.01f);
    EXPECT_FLOAT_EQ(film.back().dimAlpha, 0.8f);
    EXPECT_EQ(Pulses(), (std::vector<engine::HapticType>{engine::HapticType::HeavyImpact,
                                                         engine::HapticType::SoftImpact}));
}

TEST_F(ResultMotion, WithVibrationOffTheOutcomeIsFeltNot) {
    // Comes after the constructor has turned haptics on, and before either Show.
    engine::Haptics::SetActive(false);
    ShowAndFilm(true);
    // The second outcome is shown over the first without hiding the screen, and the one check
    // below covers both.
    ShowAndFilm(false);
    EXPECT_TRUE(Pulses().empty());
}

}  // namespace
