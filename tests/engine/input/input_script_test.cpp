#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/core/time.h"
#include "engine/input/gesture_system.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/long_press_gesture_recognizer.h"
#include "engine/platform/headless/headless_world.h"

namespace {

using engine::GestureRecognizer;
using engine::InputScript;

std::string SourceDir() {
    const char* dir = std::getenv("DEFLECT_SOURCE_DIR");
    return dir ? dir : ".";
}

TEST(InputScript, AReplayedFileDrivesThePointerAndTheGestures) {
    engine::HeadlessWorld world;
    world.CreateScene();
    auto& press = engine::GestureSystem::Instance().Add(std::make_unique<engine::LongPressGestureRecognizer>());
    std::vector<std::string> updates;
    int executing = 0;
    press.StateUpdated().AddListener([&](GestureRecognizer& g) {
        if (g.State() == engine::GestureState::Executing) {
            ++executing;
            return;
        }
        auto p = g.FocusPoint();
        updates.push_back(std::to_string(engine::Time::FrameCount()) + ":" + engine::ToString(g.State()) + "@" +
                          std::to_string(int(p.x)) + "," + std::to_string(int(p.y)));
    });

    world.Platform().PlayInputScriptFile(SourceDir() + "/tests/engine/input/data/press_hold_drag.input");
    world.Step(41);  // the script's frame 0 is the engine's frame 1
    EXPECT_EQ(engine::Input::PointerPosition(), glm::vec2(600, 420));
    EXPECT_TRUE(world.Platform().InputScriptPlaying());
    world.Step(11);
    EXPECT_FALSE(world.Platform().InputScriptPlaying());
    // 0.75 s after frame 1 is frame 46.
    EXPECT_EQ(updates,
              (std::vector<std::string>{"37:Began@540,400", "46:Ended@610,430", "52:Failed@100,100"}));
    EXPECT_EQ(executing, 8);
}

TEST(InputScript, BadLinesNameTheLineAndTheReason) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"0f down 1 2\n\n  # note\n1f jump 1 2", "test line 4: unknown action 'jump'; use down, move, up or cancel"},
        {"2 down 1 2", "test line 1: bad time '2'; write whole frames as 12f or seconds as 0.5s"},
        {"1.5f down 1 2", "test line 1: bad time '1.5f'; write whole frames as 12f or seconds as 0.5s"},
        {"-1s down 1 2", "test line 1: bad time '-1s'; write whole frames as 12f or seconds as 0.5s"},
        {"0f down 1", "test line 1: expected '<time> <action> <x> <y> [touch id]', found 3 words"},
        {"0f up x 2", "test line 1: bad coordinate 'x'; write pixels as numbers"},
        {"0f up 1 2 -3", "test line 1: bad touch id '-3'; write a whole number from 0"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "test");
            ADD_FAILURE() << "parsed: " << c.text;
        } catch (const engine::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST(InputScript, LoadTakesOnlyARegularFileOfBoundedSize) {
    const std::string folder = ::testing::TempDir();
    const struct {
        std::string path;
        std::string message;
    } cases[] = {
        {"no/such.input", "Cannot read input script 'no/such.input': there is no such file."},
        {folder, "Cannot read input script '" + folder + "': it is not a regular file."},
        // A device that never ends is refused before a byte is read.
        {"/dev/zero", "Cannot read input script '/dev/zero': it is not a regular file."},
    };
    for (const auto& c : cases) {
        try {
            InputScript::Load(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const engine::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // One byte over the limit, in a sparse file (no disk is used for its zeros).
    const std::string big = folder + "/too_big.input";
    std::ofstream(big).close();
    std::filesystem::resize_file(big, InputScript::kMaxFileBytes + 1);
    try {
        InputScript::Load(big);
        ADD_FAILURE() << "loaded a file over the limit";
    } catch (const engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("it is larger than 67108864 bytes"), std::string::npos) << e.what();
    }
    std::filesystem::remove(big);
}

}  // namespace
