// The shipped levels, played every way their boards can be filled: each
// play must end (won or lost), and the level as designed must win. A play
// that never ends leaves the player watching a ball roll off for good.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "app/game_app.h"
#include "engine/base/log.h"
#include "engine/core/objects.h"
#include "engine/data/project.h"
#include "engine/ui/slider.h"
#include "game/building/build_item.h"
#include "game/building/build_panel.h"
#include "game/building/buildable_item.h"
#include "game/building/snap_point.h"
#include "game/flow/game_root.h"
#include "game/levels/player_data.h"
#include "game/ui/result_screen.h"
#include "game/ui/ui_root.h"
#include "tests/e2e/finger.h"
#include "tests/engine/storage/storage_fixtures.h"

namespace {

using e2e::Finger;

constexpr int kShippedLevels = 5;
// A minute of game time: far longer than any shipped level takes to end.
constexpr int kPlayFrames = 60 * 60;

enum class Outcome { Won, Lost, NeverEnded };

// One play of `level` on a new store: snap point i gets the block of panel
// entry assignment[i]; the power slider is dragged a little and let go.
class Play {
public:
    explicit Play(int level) : app_(Options()), finger_(app_) {
        PlayerData::Instance().SetCurrentLevel(level);
        ready_ = finger_.WaitFor(GameStates::Building);
        app_.Frame();  // the panel lays its entries out
    }

    bool Ready() const { return ready_; }

    // Panel entry i's preferred snap point, as an index into the game root's
    // snap points; -1 for an entry without one.
    std::vector<int> Preferred() const {
        const auto& points = GameRoot::Instance().SnapPoints();
        std::vector<int> preferred;
        for (const auto& entry : UIRoot::Instance().BuildPanel()->Items()) {
            auto it = std::find(points.begin(), points.end(), entry->BlockTemplate()->PreferredSnapPoint());
            preferred.push_back(it == points.end() ? -1 : static_cast<int>(it - points.begin()));
        }
        return preferred;
    }
    std::size_t Entries() const { return UIRoot::Instance().BuildPanel()->Items().size(); }
    std::size_t SnapPoints() const { return GameRoot::Instance().SnapPoints().size(); }

    Outcome Run(const std::vector<int>& assignment) {
        const auto entries = UIRoot::Instance().BuildPanel()->Items();
        const auto points = GameRoot::Instance().SnapPoints();
        for (std::size_t i = 0; i < assignment.size(); ++i)
            finger_.Drag(Finger::OnScreen(*entries.at(assignment[i])), Finger::OnScreen(*points.at(i)));
        if (!finger_.WaitFor(GameStates::PowerSelect, 60)) return Outcome::NeverEnded;
        const glm::vec2 slider = Finger::OnScreen(*engine::FindObjectOfType<engine::Slider>());
        finger_.Drag(slider, slider + glm::vec2(0, 40));
        if (!finger_.WaitFor(GameStates::Finish, kPlayFrames)) return Outcome::NeverEnded;
        return UIRoot::Instance().ResultScreen()->CurrentData()->IsWin ? Outcome::Won : Outcome::Lost;
    }

private:
    AppOptions Options() const {
        AppOptions o;
        o.headless = true;
        o.dataDir = data_.Path().string();
        o.seed = 1;
        return o;
    }

    storage_test::TempFolder data_;
    engine::ScopedLogCapture log_;
    GameApp app_;
    Finger finger_;
    bool ready_ = false;
};

// Every way to give each snap point its own panel entry.
std::vector<std::vector<int>> Assignments(std::size_t entries, std::size_t points) {
    std::vector<int> order(entries);
    std::iota(order.begin(), order.end(), 0);
    std::set<std::vector<int>> all;
    do {
        all.emplace(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(points));
    } while (std::next_permutation(order.begin(), order.end()));
    return {all.begin(), all.end()};
}

std::string Text(const std::vector<int>& assignment) {
    std::ostringstream text;
    for (int entry : assignment) text << entry << ' ';
    return text.str();
}

TEST(ShippedLevels, EveryWayOfFillingTheBoardEndsThePlayAndTheDesignedOneWins) {
    engine::Project::SetRoot(DEFLECT_SOURCE_DIR);
    for (int level = 1; level <= kShippedLevels; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        std::size_t entries = 0, points = 0;
        std::vector<int> designed;
        {
            Play first(level);
            ASSERT_TRUE(first.Ready());
            entries = first.Entries();
            points = first.SnapPoints();
            designed.assign(points, -1);
            const std::vector<int> preferred = first.Preferred();
            for (std::size_t entry = 0; entry < preferred.size(); ++entry)
                if (preferred[entry] >= 0) designed[static_cast<std::size_t>(preferred[entry])] = static_cast<int>(entry);
        }
        ASSERT_GE(points, 1u);
        ASSERT_EQ(std::count(designed.begin(), designed.end(), -1), 0) << "a snap point no entry prefers";

        int won = 0;
        for (const std::vector<int>& assignment : Assignments(entries, points)) {
            Play play(level);
            ASSERT_TRUE(play.Ready());
            const Outcome outcome = play.Run(assignment);
            EXPECT_NE(outcome, Outcome::NeverEnded) << "entries " << Text(assignment) << "on the snap points in order";
            if (assignment == designed) EXPECT_EQ(outcome, Outcome::Won) << "the designed board";
            won += outcome == Outcome::Won;
        }
        EXPECT_GE(won, 1);
    }
}

}  // namespace
