#include "engine/render/gl/gl_draw_batches.h"

#include <algorithm>
#include <cstring>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat3x3.hpp>

#include "engine/render/gl/gl_merged_geometry.h"
#include "engine/render/mesh.h"

namespace engine {
namespace {

bool Drawable(const DrawItem& item) {
    return item.mesh && item.material && !item.mesh->IsEmpty() && item.subMesh >= 0 &&
           item.subMesh < item.mesh->SubMeshCount();
}

GlBatch BatchOf(const DrawItem& item) {
    GlBatch batch;
    batch.mesh = item.mesh;
    batch.subMesh = item.subMesh;
    batch.program = GlDrawBatches::ProgramFor(*item.material);
    batch.texture = item.material->MainTexture().Get();
    batch.blend = item.material->Blend();
    return batch;
}

bool SameDraw(const GlBatch& a, const GlBatch& b) {
    return a.mesh == b.mesh && a.subMesh == b.subMesh && a.program == b.program && a.texture == b.texture &&
           a.blend == b.blend;
}

GlInstance InstanceOf(const DrawItem& item) {
    GlInstance instance;
    std::memcpy(instance.model, glm::value_ptr(item.localToWorld), sizeof instance.model);
    const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.localToWorld));
    std::memcpy(instance.normalMatrix, glm::value_ptr(normalMatrix), sizeof instance.normalMatrix);
    std::memcpy(instance.color, glm::value_ptr(item.material->Color()), sizeof instance.color);
    instance.metallic = item.material->Metallic();
    return instance;
}

}  // namespace

float DrawDistance(const DrawItem& item, const glm::vec3& camera) {
    const Bounds& bounds = item.mesh->LocalBounds();
    float farthest = 0.0f;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local = bounds.center + glm::vec3(corner & 1 ? bounds.extents.x : -bounds.extents.x,
                                                          corner & 2 ? bounds.extents.y : -bounds.extents.y,
                                                          corner & 4 ? bounds.extents.z : -bounds.extents.z);
        farthest = std::max(farthest, glm::distance(glm::vec3(item.localToWorld * glm::vec4(local, 1.0f)), camera));
    }
    return farthest;
}

GlProgramKind GlDrawBatches::ProgramFor(const Material& material) {
    if (!material.Lit()) return GlProgramKind::Unlit;
    return !material.MainTexture() && material.Metallic() == 0.0f ? GlProgramKind::PlainLit : GlProgramKind::Lit;
}

void GlDrawBatches::Build(const ViewDraw& view, const GlMergedGeometry* geometry,
                          const std::vector<std::uint8_t>* merged) {
    if (!geometry || !merged || merged->size() != view.items.size()) {
        geometry = nullptr;
        merged = nullptr;
    }
    batches_.clear();
    instances_.clear();
    opaque_.clear();
    const std::vector<DrawItem>& items = view.items;

    // Opaque: each item finds its group (few per view, so a look along the list), nearest first.
    std::size_t firstBlended = items.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!Drawable(item)) continue;
        if (item.material->IsTransparent()) {
            firstBlended = i;
            break;
        }
        if (merged && (*merged)[i]) continue;
        opaque_.push_back(Placed{DrawDistance(item, view.cameraPosition), static_cast<std::uint32_t>(i), 0});
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Placed& a, const Placed& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.item < b.item;
    });
    for (Placed& placed : opaque_) {
        const GlBatch wanted = BatchOf(items[placed.item]);
        std::size_t b = 0;
        while (b < batches_.size() && !SameDraw(batches_[b], wanted)) ++b;
        if (b == batches_.size()) batches_.push_back(wanted);
        ++batches_[b].count;
        placed.batch = static_cast<std::uint32_t>(b);
    }
    std::uint32_t next = 0;
    for (GlBatch& batch : batches_) {
        batch.first = next;
        next += batch.count;
        batch.count = 0;
    }
    instances_.resize(next);
    for (const Placed& placed : opaque_) {
        GlBatch& batch = batches_[placed.batch];
        instances_[batch.first + batch.count++] = InstanceOf(items[placed.item]);
    }
    if (geometry) {
        const std::vector<GlMergedGeometry::Range>& ranges = geometry->Ranges();
        for (std::size_t r = 0; r < ranges.size(); ++r) {
            if (ranges[r].indexCount == 0) continue;
            GlBatch batch;
            batch.mergedRange = static_cast<int>(r);
            batch.program = ranges[r].program;
            batch.texture = ranges[r].texture;
            batch.first = static_cast<std::uint32_t>(instances_.size());
            batch.count = 1;
            batches_.push_back(batch);
            GlInstance identity{};
            const glm::mat4 model(1.0f);
            const glm::mat3 normalMatrix(1.0f);
            std::memcpy(identity.model, glm::value_ptr(model), sizeof identity.model);
            std::memcpy(identity.normalMatrix, glm::value_ptr(normalMatrix), sizeof identity.normalMatrix);
            for (float& c : identity.color) c = 1.0f;
            identity.metallic = ranges[r].metallic;
            instances_.push_back(identity);
        }
    }
    opaqueBatches_ = batches_.size();

    // Blended: in the model's order; a neighbour drawn the same way joins the last draw.
    for (std::size_t i = firstBlended; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        if (!Drawable(item)) continue;
        const GlBatch wanted = BatchOf(item);
        if (batches_.size() > opaqueBatches_ && SameDraw(batches_.back(), wanted)) {
            ++batches_.back().count;
        } else {
            batches_.push_back(wanted);
            batches_.back().first = static_cast<std::uint32_t>(instances_.size());
            batches_.back().count = 1;
        }
        instances_.push_back(InstanceOf(item));
    }
}

}  // namespace engine
