#include "engine/render/frame_signature.h"

#include <cstring>

#include "engine/render/image_texture.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_texture.h"

namespace engine {

void FrameSignature::Mix(std::uint64_t word) noexcept {
    hash_ ^= word + 0x9e3779b97f4a7c15ull + (hash_ << 6) + (hash_ >> 2);
    hash_ *= 0xff51afd7ed558ccdull;
    hash_ ^= hash_ >> 33;
}

void FrameSignature::MixBytes(const void* data, std::size_t size) noexcept {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        Mix(word);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, bytes + i, size - i);
    Mix(tail ^ (static_cast<std::uint64_t>(size) << 56));
}

void FrameSignature::MixTexture(const Texture* texture) noexcept {
    if (!texture) return Mix(0);
    Mix(texture->Id());
    if (auto* image = ImageTexture::Of(texture)) Mix(image->Version());
    // A render texture changes when it is drawn into, which is itself part of some frame's views.
    if (auto* target = RenderTexture::Of(texture)) Mix(static_cast<std::uint64_t>(target->RenderCount()));
}

void FrameSignature::Add(const ViewDraw& view) {
    Mix(view.camera);
    Mix(view.target ? view.target->Id() : 0);
    MixBytes(&view.size, sizeof view.size);
    MixBytes(&view.view, sizeof view.view);
    MixBytes(&view.projection, sizeof view.projection);
    Mix(static_cast<std::uint64_t>(view.clearMode));
    MixBytes(&view.backgroundColor, sizeof view.backgroundColor);
    MixBytes(&view.lighting, sizeof view.lighting);
    for (const DrawItem& item : view.items) {
        Mix(item.source);
        if (item.mesh) {
            Mix(item.mesh->Id());
            Mix(item.mesh->Version());
        }
        Mix(static_cast<std::uint64_t>(item.subMesh));
        MixBytes(&item.localToWorld, sizeof item.localToWorld);
        if (const Material* m = item.material) {
            Mix(m->Id());
            MixBytes(&m->Color(), sizeof(glm::vec4));
            for (const auto& [name, value] : m->Floats()) {
                MixBytes(name.data(), name.size());
                MixBytes(&value, sizeof value);
            }
            Mix((static_cast<std::uint64_t>(m->Blend()) << 1) | (m->Lit() ? 1u : 0u));
            MixTexture(m->MainTexture().Get());
        }
    }
}

void FrameSignature::Add(const ScreenBatch& batch) {
    MixTexture(batch.texture);
    Mix(batch.clip ? 1 : 0);
    if (batch.clip) MixBytes(&batch.clipRect, sizeof batch.clipRect);
    MixBytes(batch.vertices.data(), batch.vertices.size() * sizeof(ScreenVertex));
    MixBytes(batch.indices.data(), batch.indices.size() * sizeof(std::uint32_t));
}

}  // namespace engine
