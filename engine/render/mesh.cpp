#include "engine/render/mesh.h"

#include <utility>

#include <stdexcept>

#include <glm/common.hpp>

#include "engine/base/errors.h"

namespace engine {
namespace {

void Fail(const std::string& name, const std::string& reason) {
    throw NotSupportedError("Mesh '" + name + "': " + reason + ".");
}

template <class List>
void CheckAttribute(const std::string& name, const char* what, const List& list, std::size_t vertices) {
    if (!list.empty() && list.size() != vertices)
        Fail(name, std::string(what) + " has " + std::to_string(list.size()) + " entries for " +
                       std::to_string(vertices) + " positions");
}

void Validate(const std::string& name, const MeshData& d) {
    std::size_t n = d.positions.size();
    CheckAttribute(name, "normals", d.normals, n);
    CheckAttribute(name, "uvs", d.uvs, n);
    CheckAttribute(name, "colors", d.colors, n);
    if (d.indices.size() % 3 != 0) Fail(name, "the index count " + std::to_string(d.indices.size()) + " is not a multiple of 3");
    for (std::uint32_t i : d.indices)
        if (i >= n) Fail(name, "index " + std::to_string(i) + " is past the last of " + std::to_string(n) + " positions");
    for (const SubMesh& s : d.subMeshes) {
        if (s.indexCount % 3 != 0 || std::uint64_t(s.firstIndex) + s.indexCount > d.indices.size())
            Fail(name, "a sub-mesh lies outside the index list or cuts a triangle");
    }
}

Bounds BoundsOf(const std::vector<glm::vec3>& positions) {
    if (positions.empty()) return Bounds{};
    glm::vec3 lo = positions.front(), hi = positions.front();
    for (const auto& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return Bounds::FromMinMax(lo, hi);
}

}  // namespace

Mesh::Mesh(std::string name, MeshData data) : Object(std::move(name)) { SetData(std::move(data)); }

void Mesh::SetData(MeshData data) {
    Validate(Name(), data);
    if (data.subMeshes.empty() && !data.indices.empty())
        data.subMeshes.push_back(SubMesh{0, static_cast<std::uint32_t>(data.indices.size())});
    bounds_ = BoundsOf(data.positions);
    data_ = std::move(data);
    ++version_;
}

void Mesh::SwapData(MeshData& data) {
    Validate(Name(), data);
    if (data.subMeshes.empty() && !data.indices.empty())
        data.subMeshes.push_back(SubMesh{0, static_cast<std::uint32_t>(data.indices.size())});
    bounds_ = BoundsOf(data.positions);
    std::swap(data_, data);
    ++version_;
    data.positions.clear();
    data.normals.clear();
    data.uvs.clear();
    data.colors.clear();
    data.indices.clear();
    data.subMeshes.clear();
}

const SubMesh& Mesh::GetSubMesh(int index) const {
    if (index < 0 || index >= SubMeshCount())
        throw std::out_of_range("Mesh '" + Name() + "' has no sub-mesh " + std::to_string(index) + ".");
    return data_.subMeshes[static_cast<std::size_t>(index)];
}

}  // namespace engine
