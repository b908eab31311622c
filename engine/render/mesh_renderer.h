#pragma once
// MeshRenderer: draws a mesh at its transform with a list of materials
// (sub-mesh i with material i; sub-meshes past the list use its last one).
//
// Materials are shared: changing a shared material changes every renderer that
// uses it. GetMaterial(i) gives this renderer a copy of its own on first use
// (named "<name> (Own)"), puts it in the list and returns it from then
// on; the renderer owns that copy and frees it when it is destroyed.

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/bounds.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component {
    DEFLECT_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    ~MeshRenderer() override;

    Ref<Mesh> GetMesh() const { return mesh_; }
    void SetMesh(Mesh* mesh) { mesh_ = mesh; }

    // The first material, or empty.
    Ref<Material> SharedMaterial() const;
    // Sets the first material (the list grows to one entry when it is empty).
    void SetSharedMaterial(Material* material);
    // A copy of the list.
    std::vector<Ref<Material>> SharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<Ref<Material>> materials) { materials_ = std::move(materials); }
    int MaterialCount() const noexcept { return static_cast<int>(materials_.size()); }
    // The material that draws sub-mesh `subMesh` (the last one past the end of
    // the list), or nullptr when that slot or the list is empty.
    Material* MaterialFor(int subMesh) const;

    // This renderer's own copy of material `index` (see above). An empty slot
    // gets a fresh default material. Throws std::out_of_range for an index
    // past the end of a non-empty list (or above 0 for an empty one).
    Material& GetMaterial(int index = 0);
    // Makes ahead the copy that GetMaterial(index) will make, without putting
    // it in the list: the renderer goes on drawing with the shared material.
    // GetMaterial(index) then takes this copy, brought up to date with the
    // material in the slot, instead of allocating one (a copy made for a
    // material no longer in the slot is not used). Same range rule as GetMaterial.
    void PrepareOwnMaterial(int index = 0);
    // True when `material` is one of the copies this renderer owns.
    bool OwnsMaterial(const Material* material) const;

    // The mesh's bounds in world space; empty (zero size at the origin) without a mesh.
    Bounds WorldBounds() const;

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Mesh> mesh_;
    std::vector<Ref<Material>> materials_;
    std::vector<std::unique_ptr<Material>> ownCopies_;
    struct PreparedCopy {
        int index;
        Ref<Material> source;  // the slot's material when the copy was made
        Material* copy;        // in ownCopies_
    };
    std::vector<PreparedCopy> prepared_;
};

}  // namespace engine
