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
        {{"--autoplay"}, "--autoplay and --script drive the headless game; add --headless."},
        {{"--script", "play.input"}, "--autoplay and --script drive the headless game; add --headless."},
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
