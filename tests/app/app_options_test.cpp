#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_options.h"
#include "engine/base/errors.h"

namespace {

TEST(AppOptions, ACommandLineSetsEveryOption) {
    const AppOptions o = ParseAppOptions({"--headless", "--data-dir", "/tmp/d", "--script", "play.input", "--levels",
                                          "5", "--max-seconds", "90", "--dev", "--seed", "0"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.scriptFile, "play.input");
    EXPECT_FALSE(o.autoplay);
    EXPECT_EQ(o.levels, 5);
    EXPECT_EQ(o.maxSeconds, 90);
    EXPECT_TRUE(o.dev);
    EXPECT_EQ(o.seed, 0u);

    const AppOptions none = ParseAppOptions({});
    EXPECT_FALSE(none.headless);
    EXPECT_EQ(none.levels, 0);
    EXPECT_FALSE(none.seed.has_value());
    EXPECT_TRUE(ParseAppOptions({"--headless", "--autoplay"}).autoplay);
    // The edges of each range are accepted as written.
    EXPECT_EQ(ParseAppOptions({"--levels", "2147483647"}).levels, 2147483647);
    EXPECT_EQ(ParseAppOptions({"--seed", "18446744073709551615"}).seed, 18446744073709551615u);
    EXPECT_EQ(ParseAppOptions({"--autoplay-mistakes", "100"}).autoplayMistakes, 100);

    const AppOptions shot = ParseAppOptions({"--screenshot", "s.png", "--frames", "30", "--size", "1170x2532", "--autoplay"});
    EXPECT_EQ(shot.screenshotFile, "s.png");
    EXPECT_EQ(shot.frames, 30);
    EXPECT_EQ(shot.size, glm::ivec2(1170, 2532));
    EXPECT_TRUE(shot.autoplay);
    EXPECT_EQ(ParseAppOptions({"--screenshot", "s.png"}).frames, 120);
    EXPECT_TRUE(ParseAppOptions({"--autoplay"}).autoplay) << "the autoplayer plays in a window too";
}

TEST(AppOptions, ABadCommandLineSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::string levels = "The option --levels takes a whole number from 1 to 2147483647, not ";
    const std::string seed = "The option --seed takes a whole number from 0 to 18446744073709551615, not ";
    const Case cases[] = {
        {{"--level", "3"}, "Unknown argument '--level'; see --help."},
        {{"--headless", "--data-dir"}, "The option --data-dir needs a value; see --help."},
        {{"--data-dir", ""}, "The option --data-dir needs a value that is not empty; see --help."},
        {{"--headless", "--script", ""}, "The option --script needs a value that is not empty; see --help."},
        {{"--levels", "0"}, levels + "'0'."},
        {{"--levels", "5x"}, levels + "'5x'."},
        {{"--levels", " 5"}, levels + "' 5'."},
        {{"--levels", "+5"}, levels + "'+5'."},
        // Past the int range, past 32 bits, and past 64 bits: refused, never wrapped.
        {{"--levels", "2147483648"}, levels + "'2147483648'."},
        {{"--levels", "4294967297"}, levels + "'4294967297'."},
        {{"--max-seconds", "99999999999999999999"},
         "The option --max-seconds takes a whole number from 1 to 2147483647, not '99999999999999999999'."},
        {{"--seed", "-1"}, seed + "'-1'."},
        {{"--autoplay-mistakes", "101"}, "The option --autoplay-mistakes takes a whole number from 0 to 100, not '101'."},
        {{"--seed", "18446744073709551616"}, seed + "'18446744073709551616'."},
        {{"--size", "1080"}, "The option --size takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '1080'."},
        {{"--size", "0x1920"}, "The option --size takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '0x1920'."},
        {{"--size", "1080x-5"}, "The option --size takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '1080x-5'."},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot draws with the real renderer; leave out --headless."},
        {{"--frames", "10"}, "--frames counts the frames before a --screenshot; add one."},
        {{"--screenshot", "a.png", "--frames", "0"}, "The option --frames takes a whole number from 1 to 2147483647, not '0'."},
        {{"--replay", "22O2"},
         "The replay code '22O2' is damaged ('O' is not one of its letters or digits); check it and try again."},
        {{"--headless", "--autoplay", "--replay", "A2RB-4EA2-6ZHY-VLYH-2DF"},
         "--replay plays its code on its own; leave out --autoplay and --script."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        try {
            ParseAppOptions(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const engine::Error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
    }
}

// --help and the README's option table name the same options, and the parser
// takes each of them: an option added to one of the three shows up missing here.
TEST(AppOptions, HelpAndTheReadmeListEveryOptionTheGameTakes) {
    auto optionsIn = [](const std::string& text, const std::regex& row) {
        std::set<std::string> names;
        std::istringstream lines(text);
        std::smatch match;
        for (std::string line; std::getline(lines, line);)
            if (std::regex_search(line, match, row)) names.insert(match[1]);
        return names;
    };
    const std::set<std::string> help = optionsIn(AppHelp(), std::regex("^  (--[a-z-]+)"));
    std::ifstream readmeFile(std::string(DEFLECT_SOURCE_DIR) + "/README.md");
    const std::string readme((std::istreambuf_iterator<char>(readmeFile)), std::istreambuf_iterator<char>());
    const std::set<std::string> table = optionsIn(readme, std::regex("^\\| `(--[a-z-]+)"));
    EXPECT_GE(help.size(), 14u);
    EXPECT_EQ(help, table);
    for (const std::string& name : help) {
        try {
            ParseAppOptions({name, "1"});
        } catch (const engine::Error& e) {
            EXPECT_EQ(std::string(e.what()).find("Unknown argument '" + name + "'"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
