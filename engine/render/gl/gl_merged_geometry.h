#pragma once
// GlMergedGeometry: the settled opaque items of a screen view, merged into one
// vertex buffer in world space, one index range per way of drawing them
// (program, texture and metallic value): a board of tiles, holes and props
// of many meshes and colours draws in one call or a few.
//
// An item is settled once its mesh (and the mesh's version), sub-mesh,
// transform and material values have stayed the same for kSettleFrames calls
// of Update in a row; an item that moves or changes (a block in the hand, a
// block's reaction, the ball, particles, a trail) is left to instanced draws
// and joins the merge again once it has stayed still. The buffer is made
// again only when the settled set changes (an item settles or starts to
// move), not while things move. Items are told apart by their source
// component and sub-mesh.
//
// Merged vertices carry the material's colour (times the vertex colour); a
// range is drawn as one instance with an identity transform, white colour and
// its metallic value. What keeps an item mergeable: an opaque material whose
// values stay as they are, a mesh that is not rebuilt, and a transform that
// does not move; a texture splits the merge by texture.
//
// The lists keep their room: once grown, Update allocates only when the
// number of items it follows grows. Make and destroy it with a GL context current.

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/gl/gl.h"
#include "engine/render/gl/gl_draw_batches.h"
#include "engine/render/gl/gl_program.h"
#include "engine/render/render_backend.h"

namespace engine {

class Texture;

class GlMergedGeometry {
public:
    static constexpr int kSettleFrames = 2;

    struct Range {
        GlProgramKind program = GlProgramKind::Lit;
        const Texture* texture = nullptr;
        float metallic = 0.0f;
        std::uint32_t firstIndex = 0;
        std::uint32_t indexCount = 0;
    };

    GlMergedGeometry() = default;
    ~GlMergedGeometry();
    GlMergedGeometry(const GlMergedGeometry&) = delete;
    GlMergedGeometry& operator=(const GlMergedGeometry&) = delete;

    // Notes this frame's state of every opaque item of `view`, sets
    // merged[i] for each item i it merged (0 for the others; sized to the
    // view's items) and makes the buffer again if the settled set changed.
    void Update(const ViewDraw& view, std::vector<std::uint8_t>& merged);

    const std::vector<Range>& Ranges() const noexcept { return ranges_; }
    // The vertex array of the merged buffer (its instance attributes enabled).
    GLuint VertexArray() const noexcept { return vao_; }
    // How many times the buffer was made (for tests and benchmarks).
    int Builds() const noexcept { return builds_; }

private:
    struct Follow {
        std::uint64_t state = 0;
        int steadyFrames = 0;
        std::uint64_t seen = 0;  // the Update call it was last seen in
    };
    struct Member {
        std::uint32_t item;
        std::uint32_t range;
        float distance;
    };
    void Build(const ViewDraw& view);

    std::unordered_map<std::uint64_t, Follow> follows_;
    std::uint64_t updates_ = 0;
    std::uint64_t builtDigest_ = 0;
    std::vector<Member> members_;
    std::vector<Range> ranges_;
    std::vector<GlVertex> vertices_;
    std::vector<std::uint32_t> indices_;
    GLuint vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
    int builds_ = 0;
};

}  // namespace engine
