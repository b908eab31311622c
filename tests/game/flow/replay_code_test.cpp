#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/base/errors.h"
#include "game/flow/replay_code.h"

namespace {

ReplayCode Sample() {
    ReplayCode code;
    code.levelIndex = 37;
    code.fingerprint = 0x12345678u;
    code.entries = {2, 0, 4, 1, 3};
    code.power = 0.61803f;
    return code;
}

std::string Refusal(const std::string& text) {
    try {
        ReplayCode::Parse(text);
    } catch (const engine::Error& e) {
        return e.what();
    }
    return "";
}

TEST(ReplayCode, ReadsBackExactlyWhateverTheCaseAndGrouping) {
    const ReplayCode code = Sample();
    const std::string text = code.ToText();
    for (char c : text) EXPECT_TRUE(c == '-' || std::strchr(ReplayCode::kAlphabet, c)) << text;
    for (const char* confusable : {"0", "1", "I", "O"}) EXPECT_EQ(text.find(confusable), std::string::npos) << text;

    std::string spaced, lower;
    for (char c : text) {
        spaced += c == '-' ? ' ' : c;
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    for (const std::string& form : {text, spaced, lower}) {
        const ReplayCode back = ReplayCode::Parse(form);
        EXPECT_EQ(back.levelIndex, 37);
        EXPECT_TRUE(back.IsFor(0xABCD5678u));  // the low 16 bits of the fingerprint
        EXPECT_FALSE(back.IsFor(0x12345679u));
        EXPECT_EQ(back.entries, code.entries);
        EXPECT_EQ(std::memcmp(&back.power, &code.power, sizeof(float)), 0);  // bit for bit
    }
    // A board of no snap points and one of the most the code holds.
    ReplayCode empty = Sample(), full = Sample();
    empty.entries.clear();
    full.entries.assign(ReplayCode::kMaxSnapPoints, ReplayCode::kMaxEntries - 1);
    EXPECT_TRUE(ReplayCode::Parse(empty.ToText()).entries.empty());
    EXPECT_EQ(ReplayCode::Parse(full.ToText()).entries, full.entries);
}

TEST(ReplayCode, EveryMistypedCutOrLengthenedCodeIsRefusedAsDamaged) {
    const std::string text = Sample().ToText();
    int changed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '-') continue;
        for (const char* c = ReplayCode::kAlphabet; *c; ++c) {
            if (*c == text[i]) continue;
            std::string typo = text;
            typo[i] = *c;
            EXPECT_NE(Refusal(typo).find("is damaged"), std::string::npos) << typo;
            ++changed;
        }
    }
    EXPECT_GT(changed, 0);
    for (const std::string& bad : {text.substr(0, text.size() - 1), text.substr(1), text + "A", std::string("")})
        EXPECT_NE(Refusal(bad).find("is damaged"), std::string::npos) << bad;
    std::string swapped = text;
    std::swap(swapped[0], swapped[2]);
    if (swapped != text) EXPECT_NE(Refusal(swapped).find("is damaged"), std::string::npos) << swapped;
    EXPECT_EQ(Refusal("22O2"), "The replay code '22O2' is damaged ('O' is not one of its letters or digits); check it and try again.");
    // What the refusal echoes of a code is short and one line, whatever was pasted.
    EXPECT_EQ(Refusal("2\x1b[2J"), "The replay code '2\\x1b[2J' is damaged ('\\x1b' is not one of its letters or digits); "
                                   "check it and try again.");
    const std::string pasted = "2" + std::string(100000, '2') + "\n";
    EXPECT_EQ(Refusal(pasted), "The replay code '" + std::string(200, '2') + "... (100002 bytes in all)' is damaged ('\\n' is "
                               "not one of its letters or digits); check it and try again.");
}

TEST(ReplayCode, ValuesTheCodeCannotHoldAreRefusedWhenWriting) {
    ReplayCode level = Sample(), entry = Sample(), cells = Sample();
    level.levelIndex = ReplayCode::kMaxLevels;
    entry.entries[0] = ReplayCode::kMaxEntries;
    cells.entries.assign(ReplayCode::kMaxSnapPoints + 1, 0);
    for (const ReplayCode& bad : {level, entry, cells}) EXPECT_THROW(bad.ToText(), engine::Error);
}

}  // namespace
