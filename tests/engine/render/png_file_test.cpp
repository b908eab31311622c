// PNG files of pictures: the writer that works in the picture's own memory
// makes the same file as the plain one.

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/errors.h"
#include "engine/render/png_file.h"

namespace {

// Each name gives its own file in the test temp folder, so the plain and the in-place results can
// lie side by side and be compared.
std::string PngTestPath(const std::string& name) {
    return testing::TempDir() + "deflect_png_" + name + ".png";
}

// Reads the whole file in binary mode, so that no byte is translated. A file that cannot be opened
// gives an empty string, which the wrong-size test below uses as proof that nothing was written.
std::string PngTestBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Smooth ramps, hard edges and noise, so that every row filter gets chosen somewhere.
std::vector<std::uint8_t> PngTestPicture(glm::ivec2 size) {
    std::vector<std::uint8_t> rgba;
    // The seed is fixed, so a size always gives the same picture.
    std::uint32_t noise = 12345;
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            // Unsigned arithmetic wraps at 32 bits. The top byte is the one used, since the low
            // bits of such a generator repeat after short periods.
            noise = noise * 1664525u + 1013904223u;
            // Bands of three rows repeat every twelve: row 7 gives 7 / 3 = 2, so band 2. A height
            // of 23 reaches all four bands, a height of 1 only band 0.
            const int band = (y / 3) % 4;
            rgba.push_back(static_cast<std::uint8_t>(band == 0 ? x * 4 : band == 1 ? noise >> 24 : 200));
            // The cast keeps the low eight bits, which makes harder edges: at x = 25, 5 * 60 = 300
            // becomes 44.
            rgba.push_back(static_cast<std::uint8_t>(band == 2 ? (x / 5) * 60 : y * 9));
            rgba.push_back(static_cast<std::uint8_t>(band == 3 ? (x + y) * 3 : 17));
            rgba.push_back(static_cast<std::uint8_t>(x % 7 == 0 ? 128 : 255));
        }
    return rgba;
}

TEST(PngFile, WrittenInPlaceTheFileIsThePlainWritersAndThePixelsAreUsedUp) {
    for (const glm::ivec2 size : {glm::ivec2(1, 1), glm::ivec2(1, 9), glm::ivec2(9, 1), glm::ivec2(37, 23)}) {
        SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
        const std::vector<std::uint8_t> picture = PngTestPicture(size);
        engine::WritePng(PngTestPath("plain"), size, picture);
        for (const bool room : {true, false}) {
            std::vector<std::uint8_t> pixels;
            if (room) pixels.reserve(picture.size() + engine::PngSpareBytes(size));
            // Copy assignment keeps the capacity reserved above, so the spare bytes are still
            // there for the writer. Without the reserve nothing promises that room, and the file
            // must come out the same.
            pixels = picture;
            engine::WritePngInPlace(PngTestPath("in_place"), size, pixels);
            EXPECT_TRUE(pixels.empty());
            const std::string plain = PngTestBytes(PngTestPath("plain"));
            // The PNG signature alone takes eight bytes. Without this check two missing files,
            // both read as empty, would compare equal.
            ASSERT_GT(plain.size(), 8u);
            EXPECT_EQ(PngTestBytes(PngTestPath("in_place")), plain) << (room ? "with room" : "without room");
        }
    }
}

TEST(PngFile, APictureOfTheWrongSizeOrAnUnwritablePathIsAnErrorNamingTheFile) {
    // 63 bytes, one short of the 64 that a 4 by 4 picture needs.
    std::vector<std::uint8_t> short_(4 * 4 * 4 - 1);
    // A file left by an earlier run would make the emptiness check below fail.
    std::remove(PngTestPath("wrong").c_str());
    EXPECT_THROW(engine::WritePng(PngTestPath("wrong"), {4, 4}, short_), engine::Error);
    EXPECT_THROW(engine::WritePngInPlace(PngTestPath("wrong"), {4, 4}, short_), engine::Error);
    EXPECT_TRUE(PngTestBytes(PngTestPath("wrong")).empty());
    std::vector<std::uint8_t> pixels(4 * 4 * 4, 255);
    try {
        engine::WritePngInPlace("/nonexistent-folder/shot.png", {4, 4}, pixels);
        ADD_FAILURE() << "no error";
    } catch (const engine::Error& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-folder/shot.png"), std::string::npos) << e.what();
    }
}

}  // namespace
