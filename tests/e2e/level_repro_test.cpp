// Boards that once went wrong, each written as a level source, made into a
// scene in a scratch folder and played or proved as the shipped levels are.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/solve/level_proof.h"
#include "app/solve/level_report.h"
#include "app/solve/level_rules.h"
#include "app/solve/parallel_plays.h"
#include "app/solve/physics_play.h"
#include "tests/e2e/scratch_project.h"

namespace {

// Each test writes a short level text into a scratch project and judges what the solver makes of
// it. The first plays single fillings straight through the physics. The others go through Prove,
// which adds the scene, prepares the proof, runs its plays and has them judged, so that wins and
// failure texts can be checked. The report test takes two such proofs, adds a failure by hand and
// reads the written page back.
struct EndCase {
    const char* what;
    const char* source;
    // Becomes the play's assignment: item i is the panel entry that goes on snap point i, so {0}
    // puts the first entry on the first snap point.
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
        // The counter gives each case a scene name of its own, Repro_1 and then Repro_2, because
        // both live in the same scratch project.
        play.levelScene = project.AddLevel("Repro_" + std::to_string(++n), c.source);
        play.locationScene = "assets/locations/Meadow.scene";
        play.exitLimit = 5;
        play.assignment = c.filling;
        // Well above the five seconds demanded below, so the play's own limit does not decide that
        // check.
        play.maxSeconds = 60;
        // The two ends of the power range: the loss must come quickly for the weakest and for the
        // strongest launch.
        for (float power : {0.0f, 1.0f}) {
            play.power = power;
            const solve::PhysicsResult result = solve::PlayInPhysics(play);
            EXPECT_EQ(result.end, solve::PhysicsEnd::LostOffBoard) << solve::ToText(result.end) << " " << result.error;
            EXPECT_LT(result.seconds, 5.0) << "at power " << power;
        }
    }
}

// The solver's proof of a level source, as `deflect-solve` proves it.
solve::LevelProof Prove(const ScratchProject& project, const std::string& name, const std::string& text, int limit) {
    solve::CatalogueLevel level;
    level.number = 2;
    level.name = name;
    level.scene = project.AddLevel(name, text);
    level.location = "assets/locations/Meadow.scene";
    // The limit is given twice, here and inside the text; callers pass the number the text states.
    level.exitLimit = limit;
    solve::LevelProof proof = solve::PrepareProof(project.Root(), level, {});
    std::vector<solve::PhysicsPlaySetup> plays;
    // The setups keep the order of proof.plays, and RunPlays answers in that order, so result i
    // belongs to play i.
    for (const solve::ProofPlay& play : proof.plays) plays.push_back(play.setup);
    solve::Judge(proof, solve::RunPlays(plays, 1));
    return proof;
}

std::string Failures(const solve::LevelProof& proof) {
    // One failure per line. With no failures the text is empty, so a search in it finds nothing.
    std::string text;
    for (const std::string& f : proof.failures) text += f + "\n";
    return text;
}

TEST(LevelRepro, TheSolverCountsEveryBoardWithinItsFillingsAndSettlesWhatTheModelCannotFollow) {
    const ScratchProject project;
    // A fixed S tube reaching over the gutter: the model cannot follow the
    // ball there, so the physics settles it, and it wins at every power.
    const solve::LevelProof proof = Prove(project, "Repro_Count", "location Meadow\nlimit 3\nboard\n  s< g .\n  o> T^ .\n", 3);
    EXPECT_EQ(proof.search.fillings, 1u);
    // Would break if a filling that wins at several powers were counted once per power.
    EXPECT_LE(proof.Won(), proof.search.fillings);
    EXPECT_EQ(proof.Won(), 1u);
    EXPECT_TRUE(proof.designedWins);
    // Looks for this one complaint alone; other failures would not fail the check.
    EXPECT_EQ(Failures(proof).find("does not win"), std::string::npos) << Failures(proof);
}

TEST(LevelRepro, TheSolverRefusesATubeOverSomethingAndProvesALevelWithNothingToPlace) {
    const ScratchProject project;
    const solve::LevelProof tube = Prove(project, "Repro_Tube", "location Meadow\nlimit 3\nboard\n  g .\n  S^ o^\n", 3);
    EXPECT_NE(Failures(tube).find("the snap point on (0, 0) cannot hold S Tube 1: its body would reach (5, 0), where the ball stands"),
              std::string::npos)
        << Failures(tube);

    const solve::LevelProof nothing = Prove(project, "Repro_Nothing", "location Meadow\nlimit 3\nboard\n  g\n  .\n  o^\n", 3);
    EXPECT_TRUE(nothing.Passed()) << Failures(nothing);
    // Placing nothing still counts as one filling, the empty one, which is why one win is expected
    // as well.
    EXPECT_EQ(nothing.search.fillings, 1u);
    EXPECT_EQ(nothing.Won(), 1u);
    EXPECT_FALSE(nothing.results.empty()) << "the launch alone was played";
}

TEST(LevelReport, ShowsTheTableTheCurveAndWhatEachLevelBreaks) {
    const ScratchProject project;
    std::vector<solve::LevelProof> proofs = {
        Prove(project, "Repro_Easy", "location Meadow\nlimit 4\nboard\n  h . g\n  T> . T^\n  o^ . .\n", 4),
        Prove(project, "Repro_Nothing", "location Meadow\nlimit 3\nboard\n  g\n  .\n  o^\n", 3),
    };
    // Prove numbers every level 2, so the pair gets its catalogue order here, before the curve
    // rules compare neighbours.
    proofs[0].level.number = 1;
    proofs[1].level.number = 2;
    // The angle brackets test the escaping: the page has to show them as &lt; and &gt;.
    proofs[1].failures.push_back("a fault <to show>");
    const std::vector<std::string> curve = solve::BrokenCurveRules(proofs);
    ASSERT_FALSE(curve.empty()) << "a level with nothing to place falls far below the one before";
    const std::string page = (project.Root() / "report.html").string();
    std::string error;
    // No game to take pictures with: the page says so per level.
    ASSERT_TRUE(solve::WriteReport(page, proofs, curve, (project.Root() / "no-game").string(), 1, error)) << error;
    std::ifstream in(page);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (const char* part : {"<svg", "Repro_Easy", "Repro_Nothing", "FAILED", "a fault &lt;to show&gt;", "no picture",
                             "the difficulty falls from"})
        EXPECT_NE(html.find(part), std::string::npos) << part;
}

}  // namespace
