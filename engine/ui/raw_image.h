#pragma once
// RawImage: a graphic showing a texture as it is (a render texture, for one),
// tinted by its colour. The UV rectangle picks the part of the texture that is
// stretched over the graphic's rectangle.

#include "engine/core/ref.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace engine {

class RawImage : public Graphic {
    DEFLECT_COMPONENT(RawImage)
public:
    RawImage() { AddKind(component_kind::kRawImage); }
    // `graphic` as a RawImage, or nullptr; no dynamic_cast.
    static const RawImage* Of(const Graphic& graphic) noexcept {
        return graphic.IsKind(component_kind::kRawImage) ? static_cast<const RawImage*>(&graphic) : nullptr;
    }
    Ref<Texture> GetTexture() const noexcept { return texture_; }
    void SetTexture(Ref<Texture> texture) noexcept { texture_ = texture; }
    // In texture coordinates (0..1, origin bottom-left); the whole texture by default.
    const Rect& UvRect() const noexcept { return uvRect_; }
    void SetUvRect(const Rect& uv) noexcept { uvRect_ = uv; }

    void Reflect(FieldVisitor& visitor) override;

private:
    Ref<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace engine
