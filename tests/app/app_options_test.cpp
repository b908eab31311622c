#include <gtest/gtest.h>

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

    const AppOptions shot = ParseAppOptions({"--screenshot", "s.png", "--frames", "30", "--size", "1170x2532", "--autoplay"});
    EXPECT_EQ(shot.screenshotFile, "s.png");
    EXPECT_EQ(shot.frames, 30);
    EXPECT_EQ(shot.size, glm::ivec2(1170, 2532));
    EXPECT_TRUE(shot.autoplay);
    EXPECT_EQ(ParseAppOptions({"--screenshot", "s.png"}).frames, 120);
}

TEST(AppOptions, ABadCommandLineSaysWhatIsWrong) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"--level", "3"}, "Unknown argument '--level'; see --help."},
        {{"--headless", "--data-dir"}, "The option --data-dir needs a value; see --help."},
        {{"--levels", "0"}, "The option --levels takes a whole number of at least 1, not '0'."},
        {{"--levels", "5x"}, "The option --levels takes a whole number of at least 1, not '5x'."},
        {{"--seed", "-1"}, "The option --seed takes a whole number of at least 0, not '-1'."},
        {{"--autoplay"}, "--autoplay and --script drive the headless game or a --screenshot; add --headless."},
        {{"--script", "play.input"}, "--autoplay and --script drive the headless game or a --screenshot; add --headless."},
        {{"--size", "1080"}, "The option --size takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '1080'."},
        {{"--size", "0x1920"}, "The option --size takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '0x1920'."},
        {{"--size", "1080x-5"}, "The option --size takes a width and a height in pixels (16 to 8192), as in 1080x1920, not '1080x-5'."},
        {{"--screenshot", "a.png", "--headless"}, "--screenshot draws with the real renderer; leave out --headless."},
        {{"--frames", "10"}, "--frames counts the frames before a --screenshot; add one."},
        {{"--screenshot", "a.png", "--frames", "0"}, "The option --frames takes a whole number of at least 1, not '0'."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        try {
            ParseAppOptions(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const engine::Error& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

}  // namespace
