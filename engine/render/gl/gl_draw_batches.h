#pragma once
// GlDrawBatches: a view's items grouped into instanced draws, with the
// instance data they read (GlInstance: transform, material colour, metallic).
//
// Opaque items are grouped by what they are drawn with (mesh, sub-mesh,
// program, texture): a board of forty tiles of one mesh is one draw whatever
// their colours. Groups go nearest first and so do the instances in each, so
// the depth test spares the shading of what is hidden behind. (Opaque items
// are depth-tested and written, so their order only changes which of two
// surfaces at exactly the same depth shows.) Blended items keep the model's
// order (farthest first); only neighbours drawn the same way share a draw.
// Items without a mesh, material or triangles, or with a sub-mesh the mesh
// does not have, are left out.
//
// The lists keep their room from view to view: once grown, Build allocates nothing.

#include <cstdint>
#include <vector>

#include "engine/render/gl/gl_program.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"

namespace engine {

class GlMergedGeometry;
class Mesh;
class Texture;

enum class GlProgramKind : std::uint8_t {
    PlainLit,  // lit, untextured, metallic 0
    Lit,
    Unlit,
};

// One draw: `count` instances of a sub-mesh, from instance `first` of
// Instances(); or one range of the merged geometry (mergedRange >= 0, mesh nullptr).
struct GlBatch {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    int mergedRange = -1;
    GlProgramKind program = GlProgramKind::Lit;
    const Texture* texture = nullptr;  // nullptr: white
    BlendMode blend = BlendMode::Opaque;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
};

// How far an item is for the nearest-first order: the distance from `camera`
// to the farthest corner of its bounds in the world. A large piece (a
// location's ground around the board) then comes after the small ones
// standing on it, and the depth test spares its hidden pixels instead of
// shading them before the board covers them.
float DrawDistance(const DrawItem& item, const glm::vec3& camera);

class GlDrawBatches {
public:
    // The program that draws `material` (PlainLit where the cheaper light gives the same picture).
    static GlProgramKind ProgramFor(const Material& material);

    // Groups the items of `view` (opaque ones first, as the model orders them).
    // With `geometry`, the items marked in `merged` (see GlMergedGeometry::Update)
    // are left to its ranges, which follow the other opaque batches.
    void Build(const ViewDraw& view, const GlMergedGeometry* geometry = nullptr,
               const std::vector<std::uint8_t>* merged = nullptr);

    // Opaque batches first (OpaqueBatchCount() of them), then the blended ones in drawing order.
    const std::vector<GlBatch>& Batches() const noexcept { return batches_; }
    std::size_t OpaqueBatchCount() const noexcept { return opaqueBatches_; }
    const std::vector<GlInstance>& Instances() const noexcept { return instances_; }

private:
    struct Placed {
        float distance;
        std::uint32_t item;
        std::uint32_t batch;
    };

    std::vector<GlBatch> batches_;
    std::size_t opaqueBatches_ = 0;
    std::vector<GlInstance> instances_;
    std::vector<Placed> opaque_;
};

}  // namespace engine
