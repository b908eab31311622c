#pragma once
// Image: a graphic showing a sprite (or a plain colour when it has none),
// tinted by its colour. A fill amount below 1 shows only part of it, cut
// along the fill method from the fill origin; the pointer still hits all of it.
// A Sliced image stretches only the middle of its sprite and keeps the
// sprite's border at its size in canvas units (shrunk evenly when the
// rectangle is smaller than the borders); the fill cuts a sliced image too.

#include "engine/core/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace engine {

enum class ImageFillMethod { Horizontal, Vertical };
// Start: the fill grows from the left (Horizontal) or bottom (Vertical) edge; End: from the opposite edge.
enum class ImageFillOrigin { Start, End };
enum class ImageType { Simple, Sliced };

class Image : public Graphic {
    DEFLECT_COMPONENT(Image)
public:
    Image() { AddKind(component_kind::kImage); }
    // `graphic` as a Image, or nullptr; no dynamic_cast.
    static const Image* Of(const Graphic& graphic) noexcept {
        return graphic.IsKind(component_kind::kImage) ? static_cast<const Image*>(&graphic) : nullptr;
    }
    Ref<Sprite> GetSprite() const noexcept { return sprite_; }
    void SetSprite(Ref<Sprite> sprite) noexcept { sprite_ = sprite; }

    float FillAmount() const noexcept { return fillAmount_; }
    // Clamped to 0..1.
    void SetFillAmount(float amount) noexcept;
    ImageFillMethod FillMethod() const noexcept { return fillMethod_; }
    void SetFillMethod(ImageFillMethod method) noexcept { fillMethod_ = method; }
    ImageFillOrigin FillOrigin() const noexcept { return fillOrigin_; }
    void SetFillOrigin(ImageFillOrigin origin) noexcept { fillOrigin_ = origin; }
    ImageType Type() const noexcept { return type_; }
    void SetType(ImageType type) noexcept { type_ = type; }
    // Simple images only: the sprite keeps its shape, centred in the rectangle.
    bool PreserveAspect() const noexcept { return preserveAspect_; }
    void SetPreserveAspect(bool preserve) noexcept { preserveAspect_ = preserve; }

    // The shown part of the rectangle, in the RectTransform's own coordinates
    // (empty without a RectTransform).
    Rect FilledLocalRect() const;

    void Reflect(FieldVisitor& visitor) override;

private:
    Ref<Sprite> sprite_;
    float fillAmount_ = 1.0f;
    ImageFillMethod fillMethod_ = ImageFillMethod::Horizontal;
    ImageFillOrigin fillOrigin_ = ImageFillOrigin::Start;
    ImageType type_ = ImageType::Simple;
    bool preserveAspect_ = false;
};

}  // namespace engine
