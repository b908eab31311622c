#include "engine/render/mesh_renderer.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {

MeshRenderer::~MeshRenderer() = default;

Ref<Material> MeshRenderer::SharedMaterial() const { return materials_.empty() ? Ref<Material>() : materials_.front(); }

void MeshRenderer::SetSharedMaterial(Material* material) {
    if (materials_.empty())
        materials_.emplace_back(material);
    else
        materials_.front() = material;
}

Material* MeshRenderer::MaterialFor(int subMesh) const {
    if (materials_.empty() || subMesh < 0) return nullptr;
    std::size_t index = std::min(static_cast<std::size_t>(subMesh), materials_.size() - 1);
    return materials_[index].Get();
}

bool MeshRenderer::OwnsMaterial(const Material* material) const {
    for (const auto& own : ownCopies_)
        if (own.get() == material) return true;
    return false;
}

namespace {

void RequireMaterialIndex(const MeshRenderer& renderer, int index) {
    const int count = renderer.MaterialCount();
    if (index >= 0 && (index < count || (count == 0 && index == 0))) return;
    throw std::out_of_range("MeshRenderer on '" + renderer.ObjectName() + "' has no material " +
                            std::to_string(index) + "; it has " + std::to_string(count) + ".");
}

}  // namespace

void MeshRenderer::PrepareOwnMaterial(int index) {
    RequireMaterialIndex(*this, index);
    Material* source = materials_.empty() ? nullptr : materials_[static_cast<std::size_t>(index)].Get();
    if (!source || OwnsMaterial(source)) return;  // an empty slot gets a fresh default; a copy is in place already
    for (const PreparedCopy& p : prepared_)
        if (p.index == index && p.source.Get() == source) return;
    ownCopies_.push_back(source->Clone(source->Name() + " (Own)"));
    prepared_.push_back(PreparedCopy{index, source, ownCopies_.back().get()});
}

Material& MeshRenderer::GetMaterial(int index) {
    RequireMaterialIndex(*this, index);
    if (materials_.empty()) materials_.emplace_back();
    Ref<Material>& slot = materials_[static_cast<std::size_t>(index)];
    if (Material* current = slot.Get(); current && OwnsMaterial(current)) return *current;
    for (auto it = prepared_.begin(); it != prepared_.end(); ++it) {
        if (it->index != index || !slot || it->source.Get() != slot.Get()) continue;
        Material& copy = *it->copy;
        copy.CopyValuesFrom(*slot);
        slot = &copy;
        prepared_.erase(it);
        return copy;
    }
    std::unique_ptr<Material> copy = slot ? slot->Clone(slot->Name() + " (Own)")
                                          : std::make_unique<Material>("Default (Own)");
    slot = copy.get();
    ownCopies_.push_back(std::move(copy));
    return *ownCopies_.back();
}

Bounds MeshRenderer::WorldBounds() const {
    Mesh* mesh = mesh_.Get();
    if (!mesh) return Bounds{};
    return mesh->LocalBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

void MeshRenderer::Reflect(FieldVisitor& v) {
    v.Field("mesh", mesh_);
    v.Field("materials", materials_);
}

void MeshRenderer::OnEnable() { RenderSystem::Current().Add(*this); }

void MeshRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::CurrentOrNull()) system->Remove(*this);
}

}  // namespace engine
