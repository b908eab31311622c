// Boards that once went wrong, each written as a level source, made into a
// scene in a scratch folder and played or proved as the shipped levels are.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/solve/physics_play.h"
#include "tests/e2e/scratch_project.h"

namespace {

struct EndCase {
    const char* what;
    const char* source;
    std::vector<int> filling;
};

TEST(LevelRepro, ABallThatWouldRollAwayForGoodLosesWithinSeconds) {
    const EndCase cases[] = {
        {"two flat mirrors in a row send the ball off between the gutter holes",
         "location Meadow\nlimit 5\nboard\n  ov . .\n  m\\ M\\ .\n", {0}},
        {"an S tube on the last column lets the ball out beyond the gutter",
         "location Meadow\nlimit 3\nboard\n  . g\n  o> S>\n", {0}},
    };
    const ScratchProject project;
    int n = 0;
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.what);
        solve::PhysicsPlaySetup play;
        play.levelScene = project.AddLevel("Repro_" + std::to_string(++n), c.source);
        play.locationScene = "assets/locations/Meadow.scene";
        play.exitLimit = 5;
        play.assignment = c.filling;
        play.maxSeconds = 60;
        for (float power : {0.0f, 1.0f}) {
            play.power = power;
            const solve::PhysicsResult result = solve::PlayInPhysics(play);
            EXPECT_EQ(result.end, solve::PhysicsEnd::LostOffBoard) << solve::ToText(result.end) << " " << result.error;
            EXPECT_LT(result.seconds, 5.0) << "at power " << power;
        }
    }
}

}  // namespace
