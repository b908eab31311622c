#pragma once
// VertexLists: the number lists of a vertex-by-vertex mesh file, read
// straight from its text without building a JSON document (a mesh file is
// almost all numbers; tools/make_meshes.py writes them).
//
// ReadVertexLists takes only the plain form: one JSON object whose keys are
// "shape" (the text "vertices") and the flat lists "positions", "normals",
// "uvs", "colors" and "indices", each at most once, with numbers exactly as
// JSON writes them and no escapes in keys. For anything else it returns false
// and the caller reads the file as a JSON document, which also finds and names
// any fault. Numbers become floats as the JSON reader makes them (a decimal
// through a double, a whole number through its integer), so either way gives
// the same mesh bit for bit.

#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

struct VertexLists {
    std::vector<float> positions, normals, uvs, colors;
    std::vector<std::uint64_t> indices;
    bool hasIndices = false;
};

bool ReadVertexLists(std::string_view text, VertexLists& out);

}  // namespace engine
