#pragma once
// GlMeshCache: the GPU copies of meshes, keyed by the mesh's ObjectId. A copy
// is uploaded on first use and again whenever Mesh::Version() has moved on;
// ReleaseDead() drops the copies whose mesh no longer exists. Vertices are
// interleaved (position, normal, uv, colour); a mesh without normals, uvs or
// colours gets (0, 1, 0), (0, 0) and white.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_program.h"

namespace engine {

class Mesh;

struct GlMesh {
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::uint64_t version = 0;
    int uploads = 0;
};

class GlMeshCache {
public:
    GlMeshCache();
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    // The mesh's copy, uploaded if it is new or changed. Leaves its vertex array bound.
    const GlMesh& Bind(const Mesh& mesh);
    void ReleaseDead();
    void Clear();
    std::size_t Size() const noexcept { return meshes_.size(); }

private:
    std::unordered_map<ObjectId, GlMesh> meshes_;
    std::vector<GlVertex> vertices_;  // the interleaved vertices of the last upload (their room is kept)
};

}  // namespace engine
