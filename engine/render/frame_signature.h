#pragma once
// FrameSignature: a 64-bit digest of everything one frame draws (each view's
// camera, target, matrices, lighting and items with their meshes, materials
// and transforms; each screen batch's vertices, texture and clip). Two frames
// with the same signature look the same, so a frame loop can tell that the
// picture has settled and stop presenting. (A hash: equal pictures always
// give equal signatures; a different picture gives a different one except
// with negligible chance.)

#include <cstddef>
#include <cstdint>

#include "engine/render/render_backend.h"

namespace engine {

class FrameSignature {
public:
    void Reset() noexcept { hash_ = kSeed; }
    void Add(const ViewDraw& view);
    void Add(const ScreenBatch& batch);
    std::uint64_t Value() const noexcept { return hash_; }

private:
    static constexpr std::uint64_t kSeed = 0x9e3779b97f4a7c15ull;
    void Mix(std::uint64_t word) noexcept;
    void MixBytes(const void* data, std::size_t size) noexcept;
    void MixTexture(const Texture* texture) noexcept;

    std::uint64_t hash_ = kSeed;
};

}  // namespace engine
