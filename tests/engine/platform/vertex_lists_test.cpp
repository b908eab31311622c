// Mesh files read without a JSON document: every shipped vertex mesh reads
// to the very floats the JSON reader makes, and anything but the plain form
// is left to the JSON reader (which names the fault).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/vertex_lists.h"

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void ExpectSameBits(const std::vector<float>& read, const nlohmann::json& list, const std::string& what) {
    ASSERT_EQ(read.size(), list.size()) << what;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const float expected = list[i].get<float>();
        ASSERT_EQ(std::memcmp(&read[i], &expected, sizeof expected), 0) << what << " at " << i;
    }
}

TEST(VertexLists, EveryShippedVertexMeshReadsToTheJsonReadersFloats) {
    int meshes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(DEFLECT_SOURCE_DIR) / "assets/meshes")) {
        const std::string text = ReadAll(entry.path());
        const nlohmann::json root = nlohmann::json::parse(text);
        if (root.value("shape", "") != "vertices") continue;
        ++meshes;
        const std::string name = entry.path().filename().string();
        engine::VertexLists lists;
        ASSERT_TRUE(engine::ReadVertexLists(text, lists)) << name;
        const std::pair<const char*, const std::vector<float>*> keys[] = {
            {"positions", &lists.positions}, {"normals", &lists.normals}, {"uvs", &lists.uvs}, {"colors", &lists.colors}};
        for (const auto& [key, read] : keys) ExpectSameBits(*read, root.value(key, nlohmann::json::array()), name + " " + key);
        EXPECT_EQ(lists.indices, root.at("indices").get<std::vector<std::uint64_t>>()) << name;
    }
    EXPECT_GT(meshes, 5);
}

TEST(VertexLists, OnlyThePlainFormIsReadAndNumbersAreTakenAsJsonWritesThem) {
    struct Case {
        const char* text;
        bool read;
    };
    const Case cases[] = {
        {R"({"shape": "vertices", "positions": [0, 1, 2], "indices": [0, 0, 0]})", true},
        {" {\n\t\"shape\":\"vertices\" ,\"positions\":[ -0.5 , 1e-3 ,2E+2 ],\"indices\":[0,0,0]}\r\n", true},
        {R"({"shape": "vertices", "positions": [], "normals": [], "indices": []})", true},  // soundness is the loader's
        {R"({"shape": "box", "positions": [0, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "size": [1, 1, 1], "positions": [0, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2], "positions": [0, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"sh\u0061pe": "vertices", "positions": [0, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"positions": [0, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [01, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [1., 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [+1, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [.5, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [NaN, 1, 2], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2,], "indices": [0, 0, 0]})", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2], "indices": [0, 0, -0]})", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2], "indices": [0, 0, 1.0]})", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2], "indices": [0, 0, 99999999999999999999]})", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2], "indices": [0, 0, 0]} x)", false},
        {R"({"shape": "vertices", "positions": [0, 1, 2], "indices": [0, 0, 0])", false},
        {"", false},
    };
    for (const Case& c : cases) {
        engine::VertexLists lists;
        EXPECT_EQ(engine::ReadVertexLists(c.text, lists), c.read) << c.text;
        if (c.read && !lists.positions.empty()) {  // the floats a JSON reader makes
            ExpectSameBits(lists.positions, nlohmann::json::parse(c.text).at("positions"), c.text);
        }
    }
}

}  // namespace
