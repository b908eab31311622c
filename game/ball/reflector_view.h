#pragma once
// ReflectorView: a reflector's reaction to a hit: a squash of its mesh and a
// flash of its material's metallic value. The flash works on this block's own
// copy of the material, taken at the first flash, so other blocks made from
// the same template keep theirs (the copy is made ahead when the view starts,
// so the flash itself allocates nothing).
//
// Hierarchy: scalePivot (moved and scaled) > meshContainer (holds the mesh);
// `mesh` is the renderer whose material `materialIndex` flashes. The material
// needs a "_Metallic" value above 0 to show the flash.

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"

class ReflectorView : public engine::Component {
    DEFLECT_COMPONENT(ReflectorView)
public:
    // Moves the scale pivot by hitDirection * 2.5 in world space, keeping the
    // mesh where it is, then squashes the pivot to (0.8, 1, 0.8) and back over
    // 0.4 s. The pivot is not moved back: each squash moves it again.
    void Deform(const glm::vec3& hitDirection);
    // Takes this block's own copy of the flashing material on first use, then
    // drops its "_Metallic" value to 0 and back over 0.7 s.
    void VisualEffect();

    // Makes the copy ahead (MeshRenderer::PrepareOwnMaterial).
    void Start() override;

    // This block's own material, empty until the first flash.
    const engine::Ref<engine::Material>& OwnMaterial() const noexcept { return mat; }

    // "scalePivot", "meshContainer", "mesh", "materialIndex" (set in the editor).
    void Reflect(engine::FieldVisitor& v) override;

private:
    engine::Ref<engine::Transform> scalePivot;
    engine::Ref<engine::Transform> meshContainer;
    engine::Ref<engine::MeshRenderer> mesh;
    int materialIndex = 0;
    engine::Ref<engine::Material> mat;
};
