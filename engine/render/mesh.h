#pragma once
// Mesh: triangle geometry asset. Winding: for a triangle (a, b, c) the front
// face's normal is normalize(cross(b - a, c - a)), in the world's own axes
// (x right, y up, z forward); on screen a front face therefore runs clockwise.
// Sub-meshes are index ranges; a renderer draws sub-mesh i with its material i.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/render/bounds.h"

namespace engine {

struct SubMesh {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;  // a multiple of 3
};

struct MeshData {
    std::vector<glm::vec3> positions;
    // Each list is empty or has one entry per position.
    std::vector<glm::vec3> normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colors;
    // Triangles: three indices each.
    std::vector<std::uint32_t> indices;
    // Empty: one sub-mesh over every index.
    std::vector<SubMesh> subMeshes;
};

// Room for `vertices` in every vertex list of `data`, `indices` indices and one sub-mesh.
inline void ReserveMeshData(MeshData& data, std::size_t vertices, std::size_t indices) {
    data.positions.reserve(vertices);
    data.normals.reserve(vertices);
    data.uvs.reserve(vertices);
    data.colors.reserve(vertices);
    data.indices.reserve(indices);
    data.subMeshes.reserve(1);
}

class Mesh : public Object {
public:
    // Throws NotSupportedError when `data` is inconsistent (see SetData).
    explicit Mesh(std::string name = "Mesh", MeshData data = {});
    std::string_view TypeName() const override { return "Mesh"; }

    const MeshData& Data() const noexcept { return data_; }
    // Replaces the geometry. Throws NotSupportedError, and keeps the old
    // geometry, when an attribute list has the wrong length, the index count
    // is not a multiple of 3, an index is out of range or a sub-mesh lies
    // outside the index list.
    void SetData(MeshData data);
    // Like SetData(data), but the mesh takes the lists of `data` and hands its
    // old ones back in `data`, emptied with their room kept: geometry rebuilt
    // every frame (trails, particles) then reuses its buffers. `data` is
    // left as it was when it is refused.
    void SwapData(MeshData& data);
    // Room for `vertices` in every vertex list and `indices` indices, for a mesh
    // rebuilt with SwapData (its geometry stays as it is).
    void Reserve(std::size_t vertices, std::size_t indices) { ReserveMeshData(data_, vertices, indices); }
    void Clear() { SetData({}); }

    int VertexCount() const noexcept { return static_cast<int>(data_.positions.size()); }
    int TriangleCount() const noexcept { return static_cast<int>(data_.indices.size() / 3); }
    int SubMeshCount() const noexcept { return static_cast<int>(data_.subMeshes.size()); }
    // Sub-mesh i (SetData fills in the single default sub-mesh). Throws std::out_of_range.
    const SubMesh& GetSubMesh(int index) const;
    bool IsEmpty() const noexcept { return data_.indices.empty(); }

    // The box around every position (zero at the origin for an empty mesh).
    const Bounds& LocalBounds() const noexcept { return bounds_; }
    // Grows with every change of the geometry.
    std::uint64_t Version() const noexcept { return version_; }

private:
    MeshData data_;
    Bounds bounds_;
    std::uint64_t version_ = 0;
};

}  // namespace engine
