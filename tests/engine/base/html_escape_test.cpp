#include "engine/base/html_escape.h"

#include <gtest/gtest.h>

namespace {

// Text a page puts in an element or in an attribute quoted either way
// (the level report quotes with ', the funnel report with ").
TEST(EscapeHtml, LeavesNoCharacterThatCouldStartMarkupOrEndAnAttribute) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    for (const Case& c : {Case{"Level_7", "Level_7"}, Case{"<img src=x>", "&lt;img src=x&gt;"},
                          Case{"Tom & Jerry", "Tom &amp; Jerry"}, Case{"it's", "it&#39;s"},
                          Case{"say \"hi\"", "say &quot;hi&quot;"}, Case{"&amp;", "&amp;amp;"}, Case{"", ""},
                          Case{"caf\xc3\xa9", "caf\xc3\xa9"}}) {
        EXPECT_EQ(engine::EscapeHtml(c.text), c.escaped) << c.text;
    }
}

}  // namespace
