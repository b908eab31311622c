#include "engine/render/gl/gl_mesh_cache.h"

#include <cstddef>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/mesh.h"

namespace engine {

namespace {

using Vertex = GlVertex;

void Interleave(const MeshData& d, std::vector<Vertex>& out) {
    out.resize(d.positions.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        Vertex& v = out[i];
        glm::vec3 p = d.positions[i];
        glm::vec3 n = d.normals.empty() ? glm::vec3(0, 1, 0) : d.normals[i];
        glm::vec2 uv = d.uvs.empty() ? glm::vec2(0) : d.uvs[i];
        glm::vec4 c = d.colors.empty() ? glm::vec4(1) : d.colors[i];
        v = Vertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
}

// `vertices`: room kept from upload to upload.
void Upload(GlMesh& gl, const Mesh& mesh, std::vector<Vertex>& vertices) {
    const MeshData& d = mesh.Data();
    Interleave(d, vertices);
    // A mesh that changes again after its first upload is a per-frame one (particles, trails).
    GLenum usage = gl.uploads > 0 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(), usage);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(d.indices.size() * sizeof(std::uint32_t)),
                 d.indices.data(), usage);
    gl.version = mesh.Version();
    ++gl.uploads;
}

void Create(GlMesh& gl) {
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.vertexBuffer);
    glGenBuffers(1, &gl.indexBuffer);
    glBindVertexArray(gl.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gl.vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.indexBuffer);
    EnableVertexAttributes();
    EnableInstanceAttributes();
}

void Delete(GlMesh& gl) {
    glDeleteVertexArrays(1, &gl.vao);
    glDeleteBuffers(1, &gl.vertexBuffer);
    glDeleteBuffers(1, &gl.indexBuffer);
}

}  // namespace

GlMeshCache::GlMeshCache() = default;
GlMeshCache::~GlMeshCache() { Clear(); }

const GlMesh& GlMeshCache::Bind(const Mesh& mesh) {
    auto [it, added] = meshes_.try_emplace(mesh.Id());
    GlMesh& gl = it->second;
    if (added) Create(gl);
    if (added || gl.version != mesh.Version()) Upload(gl, mesh, vertices_);
    else glBindVertexArray(gl.vao);
    return gl;
}

void GlMeshCache::ReleaseDead() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (Object::Find(it->first)) {
            ++it;
        } else {
            Delete(it->second);
            it = meshes_.erase(it);
        }
    }
}

void GlMeshCache::Clear() {
    for (auto& [id, gl] : meshes_) Delete(gl);
    meshes_.clear();
}

}  // namespace engine
