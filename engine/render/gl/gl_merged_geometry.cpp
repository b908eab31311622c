#include "engine/render/gl/gl_merged_geometry.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/mesh.h"

namespace engine {
namespace {

std::uint64_t Mix(std::uint64_t hash, std::uint64_t word) noexcept {
    hash ^= word + 0x9e3779b97f4a7c15ull + (hash << 6) + (hash >> 2);
    return hash * 0xff51afd7ed558ccdull;
}

std::uint64_t MixBytes(std::uint64_t hash, const void* data, std::size_t size) noexcept {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes + i, std::min<std::size_t>(8, size - i));
        hash = Mix(hash, word);
    }
    return hash;
}

std::uint64_t KeyOf(const DrawItem& item) noexcept {
    return Mix(Mix(0, item.source), static_cast<std::uint64_t>(item.subMesh));
}

// Everything of an item that its merged vertices depend on.
std::uint64_t StateOf(const DrawItem& item) noexcept {
    const Material& material = *item.material;
    std::uint64_t h = Mix(Mix(0, item.mesh->Id()), item.mesh->Version());
    h = Mix(h, static_cast<std::uint64_t>(item.subMesh));
    h = MixBytes(h, &item.localToWorld, sizeof item.localToWorld);
    h = MixBytes(h, &material.Color(), sizeof material.Color());
    const float metallic = material.Metallic();
    h = MixBytes(h, &metallic, sizeof metallic);
    h = Mix(h, reinterpret_cast<std::uintptr_t>(material.MainTexture().Get()));
    return Mix(h, static_cast<std::uint64_t>(GlDrawBatches::ProgramFor(material)));
}

bool Mergeable(const DrawItem& item) {
    return item.mesh && item.material && !item.mesh->IsEmpty() && item.subMesh >= 0 &&
           item.subMesh < item.mesh->SubMeshCount() && !item.material->IsTransparent();
}

}  // namespace

GlMergedGeometry::~GlMergedGeometry() {
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (vertexBuffer_) glDeleteBuffers(1, &vertexBuffer_);
    if (indexBuffer_) glDeleteBuffers(1, &indexBuffer_);
}

void GlMergedGeometry::Update(const ViewDraw& view, std::vector<std::uint8_t>& merged) {
    ++updates_;
    const std::vector<DrawItem>& items = view.items;
    merged.assign(items.size(), 0);
    std::uint64_t digest = Mix(0, items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!Mergeable(item)) continue;
        const std::uint64_t state = StateOf(item);
        Follow& follow = follows_[KeyOf(item)];
        if (follow.seen + 1 == updates_ && follow.state == state) {
            follow.steadyFrames = std::min(follow.steadyFrames + 1, kSettleFrames);
        } else {
            follow.steadyFrames = 0;
        }
        follow.state = state;
        follow.seen = updates_;
        if (follow.steadyFrames < kSettleFrames) continue;
        merged[i] = 1;
        digest = Mix(Mix(digest, i), state);
    }
    // Items no longer drawn are forgotten now and then.
    if (updates_ % 64 == 0) {
        for (auto it = follows_.begin(); it != follows_.end();)
            it = it->second.seen + 1 < updates_ ? follows_.erase(it) : std::next(it);
    }
    if (digest == builtDigest_ && builds_ > 0) return;
    builtDigest_ = digest;

    members_.clear();
    ranges_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!merged[i]) continue;
        const DrawItem& item = items[i];
        Range wanted;
        wanted.program = GlDrawBatches::ProgramFor(*item.material);
        wanted.texture = item.material->MainTexture().Get();
        wanted.metallic = wanted.program == GlProgramKind::Lit ? item.material->Metallic() : 0.0f;
        std::size_t r = 0;
        while (r < ranges_.size() && !(ranges_[r].program == wanted.program && ranges_[r].texture == wanted.texture &&
                                       ranges_[r].metallic == wanted.metallic))
            ++r;
        if (r == ranges_.size()) ranges_.push_back(wanted);
        members_.push_back(Member{static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(r),
                                  DrawDistance(item, view.cameraPosition)});
    }
    // Range by range, and in each the nearest first (so the depth test spares what is hidden).
    std::sort(members_.begin(), members_.end(), [](const Member& a, const Member& b) {
        if (a.range != b.range) return a.range < b.range;
        return a.distance != b.distance ? a.distance < b.distance : a.item < b.item;
    });
    Build(view);
}

void GlMergedGeometry::Build(const ViewDraw& view) {
    vertices_.clear();
    indices_.clear();
    for (Range& range : ranges_) range.indexCount = 0;
    for (const Member& member : members_) {
        const DrawItem& item = view.items[member.item];
        const MeshData& d = item.mesh->Data();
        const SubMesh& sub = item.mesh->GetSubMesh(item.subMesh);
        Range& range = ranges_[member.range];
        if (range.indexCount == 0) range.firstIndex = static_cast<std::uint32_t>(indices_.size());
        const auto base = static_cast<std::uint32_t>(vertices_.size());
        const glm::mat4& model = item.localToWorld;
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(model));
        const glm::vec4 colour = item.material->Color();
        for (std::size_t v = 0; v < d.positions.size(); ++v) {
            const glm::vec3 p = glm::vec3(model * glm::vec4(d.positions[v], 1.0f));
            const glm::vec3 n = normalMatrix * (d.normals.empty() ? glm::vec3(0, 1, 0) : d.normals[v]);
            const glm::vec2 uv = d.uvs.empty() ? glm::vec2(0) : d.uvs[v];
            const glm::vec4 c = colour * (d.colors.empty() ? glm::vec4(1) : d.colors[v]);
            vertices_.push_back(GlVertex{{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}});
        }
        for (std::uint32_t k = 0; k < sub.indexCount; ++k) indices_.push_back(base + d.indices[sub.firstIndex + k]);
        range.indexCount += sub.indexCount;
    }
    if (!vao_) {
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vertexBuffer_);
        glGenBuffers(1, &indexBuffer_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
        EnableVertexAttributes();
        EnableInstanceAttributes();
    }
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(GlVertex)), vertices_.data(),
                 GL_DYNAMIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_DYNAMIC_DRAW);
    glBindVertexArray(0);
    ++builds_;
}

}  // namespace engine
