#include "engine/ui/canvas_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <optional>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/base/log.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/data/assets.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_registry.h"
#include "engine/ui/gradient.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "engine/ui/ui_assets.h"

namespace engine {
namespace {

// Where the renderer finds what to draw: the root canvases, back to front.
const std::vector<Canvas*>& CanvasesToDraw() { return CanvasRegistry::Current().RootCanvases(); }

// One graphic to draw, with what its ancestors add.
struct DrawEntry {
    Graphic* graphic = nullptr;
    float alpha = 1.0f;
    std::optional<Rect> clip;
};

Rect Intersect(const Rect& a, const Rect& b) {
    glm::vec2 lo = glm::max(a.Min(), b.Min()), hi = glm::max(glm::min(a.Max(), b.Max()), lo);
    return Rect::MinMax(lo, hi);
}

void Collect(const GameObject& object, float alpha, std::optional<Rect> clip, std::vector<DrawEntry>& out) {
    if (!object.ActiveSelf()) return;
    CanvasGroupState state{alpha, true, true};
    for (const auto& component : object.Components()) {
        if (component->IsKind(component_kind::kCanvasGroup))
            state = static_cast<const CanvasGroup&>(*component).Combine(state);
        if (component->IsKind(component_kind::kRectMask) && component->Enabled()) {
            if (auto* rect = RectTransform::Of(&object.GetTransform())) {
                Rect r = rect->ScreenRect();
                clip = clip ? Intersect(*clip, r) : r;
            }
        }
    }
    for (const auto& component : object.Components())
        if (component->IsKind(component_kind::kGraphic) && component->IsActiveAndEnabled())
            out.push_back({static_cast<Graphic*>(component.get()), state.alpha, clip});
    for (Transform* child : object.GetTransform().Children()) Collect(child->GetGameObject(), state.alpha, clip, out);
}

// What a canvas draws, as a flat list of numbers compared frame to frame.
class Signature {
public:
    void Put(float f) {
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        data_.push_back(u);
    }
    void Put(std::uint64_t v) {
        data_.push_back(static_cast<std::uint32_t>(v));
        data_.push_back(static_cast<std::uint32_t>(v >> 32));
    }
    void Put(int v) { data_.push_back(static_cast<std::uint32_t>(v)); }
    void Put(bool v) { data_.push_back(v ? 1u : 0u); }
    void Put(const glm::vec2& v) { Put(v.x), Put(v.y); }
    void Put(const glm::vec3& v) { Put(v.x), Put(v.y), Put(v.z); }
    void Put(const glm::vec4& v) { Put(v.x), Put(v.y), Put(v.z), Put(v.w); }
    void Put(const Rect& r) { Put(r.x), Put(r.y), Put(r.width), Put(r.height); }
    std::vector<std::uint32_t>& Data() { return data_; }

private:
    std::vector<std::uint32_t> data_;
};

// Where a batch's quads lie on the screen: the smallest box around them all.
struct Extent {
    glm::vec2 min{0.0f}, max{0.0f};
    // True when the two share an inner point. Boxes that only touch share no
    // pixel: a pixel is drawn by a triangle when its centre is inside.
    bool Overlaps(const Extent& o) const noexcept {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

// Builds the batches of one canvas. A quad joins the latest batch of its
// texture and clip when no batch after that one reaches where it lies, so
// that it is drawn before them: wherever two quads overlap, they are still
// drawn in the order they came (the picture is the same), and the panels,
// texts and icons of an interface take a batch per texture instead of one per
// change of texture.
class BatchBuilder {
public:
    BatchBuilder(std::vector<ScreenBatch>& out, std::vector<Extent>& extents, const Texture* white, glm::vec2 whiteUv)
        : out_(out), extents_(extents), white_(white), whiteUv_(whiteUv) {
        extents_.clear();
    }

    struct Paint {
        const Texture* texture = nullptr;  // nullptr: plain colour
        glm::vec4 color{1.0f};
        const Gradient* gradient = nullptr;
        Rect gradientRect;  // the rectangle over which the gradient runs (local)
        std::optional<Rect> clip;
        glm::mat4 localToWorld{1.0f};
    };

    // Draws the part of `local` inside `cut`, with the matching part of `uv`.
    void AddRect(const Paint& paint, Rect local, Rect uv, const std::optional<Rect>& cut = std::nullopt) {
        if (cut) {
            Rect shown = Intersect(local, *cut);
            if (shown.width <= 0 || shown.height <= 0) return;
            auto mapX = [&](float x) { return uv.x + (local.width > 0 ? (x - local.x) / local.width : 0) * uv.width; };
            auto mapY = [&](float y) { return uv.y + (local.height > 0 ? (y - local.y) / local.height : 0) * uv.height; };
            float u0 = mapX(shown.x), u1 = mapX(shown.x + shown.width);
            float v0 = mapY(shown.y), v1 = mapY(shown.y + shown.height);
            uv = Rect{u0, v0, u1 - u0, v1 - v0};
            local = shown;
        }
        if (local.width <= 0 || local.height <= 0) return;
        if (!paint.gradient) {
            Quad(paint, local, uv);
            return;
        }
        // The ramp bends where t + offset leaves 0..1: split there so each piece is linear.
        bool horizontal = paint.gradient->Direction() == GradientDirection::Horizontal;
        const Rect& g = paint.gradientRect;
        float g0 = horizontal ? g.x : g.y, gl = horizontal ? g.width : g.height;
        float a = horizontal ? local.x : local.y, len = horizontal ? local.width : local.height;
        std::vector<float> cuts{a};
        for (float t : {-paint.gradient->Offset(), 1.0f - paint.gradient->Offset()}) {
            float at = g0 + t * gl;
            if (at > a + 1e-4f && at < a + len - 1e-4f) cuts.push_back(at);
        }
        cuts.push_back(a + len);
        std::sort(cuts.begin(), cuts.end());
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            float f0 = (cuts[i] - a) / len, f1 = (cuts[i + 1] - a) / len;
            Rect piece = local, pieceUv = uv;
            if (horizontal) {
                piece.x = cuts[i], piece.width = cuts[i + 1] - cuts[i];
                pieceUv.x = uv.x + f0 * uv.width, pieceUv.width = (f1 - f0) * uv.width;
            } else {
                piece.y = cuts[i], piece.height = cuts[i + 1] - cuts[i];
                pieceUv.y = uv.y + f0 * uv.height, pieceUv.height = (f1 - f0) * uv.height;
            }
            Quad(paint, piece, pieceUv);
        }
    }

private:
    glm::vec4 ColorAt(const Paint& paint, glm::vec2 local) const {
        if (!paint.gradient) return paint.color;
        const Rect& g = paint.gradientRect;
        bool horizontal = paint.gradient->Direction() == GradientDirection::Horizontal;
        float extent = horizontal ? g.width : g.height;
        float t = extent > 0 ? ((horizontal ? local.x - g.x : local.y - g.y) / extent) : 0.0f;
        return paint.color * paint.gradient->ColorAt(t);
    }

    void Quad(const Paint& paint, const Rect& local, const Rect& uv) {
        const Texture* texture = paint.texture ? paint.texture : white_;
        const glm::vec2 corners[4] = {local.Min(), {local.x, local.y + local.height}, local.Max(),
                                      {local.x + local.width, local.y}};
        const glm::vec2 uvs[4] = {uv.Min(), {uv.x, uv.y + uv.height}, uv.Max(), {uv.x + uv.width, uv.y}};
        glm::vec2 screen[4];
        Extent extent;
        for (int i = 0; i < 4; ++i) {
            screen[i] = glm::vec2(paint.localToWorld * glm::vec4(corners[i], 0.0f, 1.0f));
            extent.min = i == 0 ? screen[i] : glm::min(extent.min, screen[i]);
            extent.max = i == 0 ? screen[i] : glm::max(extent.max, screen[i]);
        }
        const std::size_t index = Target(texture, paint.clip, extent);
        ScreenBatch& batch = out_[index];
        auto base = static_cast<std::uint32_t>(batch.vertices.size());
        for (int i = 0; i < 4; ++i) {
            ScreenVertex v;
            v.position = screen[i];
            v.uv = paint.texture ? uvs[i] : whiteUv_;
            v.color = ColorAt(paint, corners[i]);
            batch.vertices.push_back(v);
        }
        for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + i);
    }

    // The index of the batch a quad over `extent` joins (made when there is none).
    std::size_t Target(const Texture* texture, const std::optional<Rect>& clip, const Extent& extent) {
        glm::ivec4 clipRect{0};
        if (clip) {
            glm::vec2 lo = glm::floor(clip->Min()), hi = glm::ceil(clip->Max());
            clipRect = glm::ivec4(static_cast<int>(lo.x), static_cast<int>(lo.y), static_cast<int>(hi.x - lo.x),
                                  static_cast<int>(hi.y - lo.y));
        }
        for (std::size_t i = out_.size(); i-- > 0;) {
            const ScreenBatch& b = out_[i];
            if (b.texture == texture && b.clip == clip.has_value() && (!clip || b.clipRect == clipRect)) {
                extents_[i].min = glm::min(extents_[i].min, extent.min);
                extents_[i].max = glm::max(extents_[i].max, extent.max);
                return i;
            }
            // Drawn after this batch, the quad would cover what `b` draws over it.
            if (extents_[i].Overlaps(extent)) break;
        }
        ScreenBatch& batch = out_.emplace_back();
        batch.texture = texture;
        batch.clip = clip.has_value();
        batch.clipRect = clipRect;
        extents_.push_back(extent);
        return out_.size() - 1;
    }

    std::vector<ScreenBatch>& out_;
    std::vector<Extent>& extents_;
    const Texture* white_;
    glm::vec2 whiteUv_;
};

Rect TextureUv(const Sprite& sprite) {
    const Texture& t = *sprite.GetTexture();
    const Rect& r = sprite.TextureRect();
    return {r.x / t.Width(), r.y / t.Height(), r.width / t.Width(), r.height / t.Height()};
}

// The rectangle shrunk to `aspect` (width / height), centred.
Rect FitAspect(const Rect& r, float aspect) {
    if (r.width <= 0 || r.height <= 0 || aspect <= 0) return r;
    Rect out = r;
    if (r.width / r.height > aspect) {
        out.width = r.height * aspect;
        out.x = r.x + (r.width - out.width) * 0.5f;
    } else {
        out.height = r.width / aspect;
        out.y = r.y + (r.height - out.height) * 0.5f;
    }
    return out;
}

// The part of `r` a fill shows.
Rect FillCut(const Image& image, const Rect& r) {
    Rect cut = r;
    bool horizontal = image.FillMethod() == ImageFillMethod::Horizontal;
    float& extent = horizontal ? cut.width : cut.height;
    float& start = horizontal ? cut.x : cut.y;
    float shown = extent * image.FillAmount();
    if (image.FillOrigin() == ImageFillOrigin::End) start += extent - shown;
    extent = shown;
    return cut;
}

void AddSliced(BatchBuilder& b, const BatchBuilder::Paint& paint, const Rect& r, const Sprite& sprite, const Rect& cut) {
    const Texture& t = *sprite.GetTexture();
    const Rect& tr = sprite.TextureRect();
    glm::vec4 border = sprite.Border();  // left, bottom, right, top
    // Borders shrink evenly when the rectangle cannot hold them.
    float sx = border.x + border.z > r.width && border.x + border.z > 0 ? r.width / (border.x + border.z) : 1.0f;
    float sy = border.y + border.w > r.height && border.y + border.w > 0 ? r.height / (border.y + border.w) : 1.0f;
    const float xs[4] = {r.x, r.x + border.x * sx, r.x + r.width - border.z * sx, r.x + r.width};
    const float ys[4] = {r.y, r.y + border.y * sy, r.y + r.height - border.w * sy, r.y + r.height};
    const float us[4] = {tr.x / t.Width(), (tr.x + border.x) / t.Width(), (tr.x + tr.width - border.z) / t.Width(),
                         (tr.x + tr.width) / t.Width()};
    const float vs[4] = {tr.y / t.Height(), (tr.y + border.y) / t.Height(), (tr.y + tr.height - border.w) / t.Height(),
                         (tr.y + tr.height) / t.Height()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            b.AddRect(paint, Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                      Rect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, cut);
}

// The first Gradient on the graphic's object, when it is enabled.
const Gradient* GradientOf(const Graphic& graphic) {
    for (const auto& component : graphic.GetGameObject().Components())
        if (component->IsKind(component_kind::kGradient) && !component->IsDestroyed())
            return component->Enabled() ? static_cast<const Gradient*>(component.get()) : nullptr;
    return nullptr;
}


}  // namespace

struct CanvasRenderer::CanvasCache {
    Ref<Canvas> canvas;
    // Scratch space kept between frames, so that an unchanged frame allocates nothing.
    std::vector<DrawEntry> entries;
    Signature scratch;
    std::vector<std::uint32_t> signature;
    std::vector<ScreenBatch> batches;
    std::vector<Extent> extents;  // where each batch's quads lie
    std::vector<Font*> fonts;  // the fonts of the last build's texts
    bool used = false;
};

CanvasRenderer::CanvasRenderer(Engine& engine) : engine_(engine) {
    RegisterUiAssets();
    hook_ = engine_.AddHook(FrameHook::Render, hook_order::kRenderUi, "render interface",
                            [this] { Draw(RenderSystem::Current().Backend()); });
}

CanvasRenderer::~CanvasRenderer() { engine_.RemoveHook(hook_); }

CanvasRenderer& CanvasRenderer::Current() { return Engine::Current().Service<CanvasRenderer>(); }

Font* CanvasRenderer::DefaultFont() {
    if (defaultFont_) return defaultFont_.Get();
    if (fontWarned_) return nullptr;
    try {
        defaultFont_ = &Assets::Load<Font>(kDefaultFontPath);
    } catch (const std::exception& e) {
        fontWarned_ = true;
        Log::Warning(std::string("The interface's font could not be loaded, so no text is drawn: ") + e.what());
        return nullptr;
    }
    return defaultFont_.Get();
}

void CanvasRenderer::SetDefaultFont(Font* font) {
    defaultFont_ = font;
    fontWarned_ = false;
    for (auto& cache : caches_) cache->signature.clear();
}

const std::vector<const ScreenBatch*>& CanvasRenderer::Batches() {
    for (auto& cache : caches_) cache->used = false;
    std::vector<const ScreenBatch*>& out = batchList_;
    out.clear();
    // A copy: building runs no game code, but the registry's list is only lent.
    canvasList_.assign(CanvasesToDraw().begin(), CanvasesToDraw().end());
    for (Canvas* canvas : canvasList_) {
        CanvasCache* cache = nullptr;
        for (auto& c : caches_)
            if (c->canvas == canvas) cache = c.get();
        if (!cache) {
            cache = caches_.emplace_back(std::make_unique<CanvasCache>()).get();
            cache->canvas = canvas;
        }
        cache->used = true;
        // A glyph atlas that filled up and started over during the build
        // leaves earlier glyphs wrong: build once more.
        for (int attempt = 0; attempt < 2 && Build(*canvas, *cache); ++attempt) {}
        for (const ScreenBatch& batch : cache->batches) out.push_back(&batch);
    }
    caches_.erase(std::remove_if(caches_.begin(), caches_.end(), [](const auto& c) { return !c->used; }),
                  caches_.end());
    return out;
}

void CanvasRenderer::Draw(RenderBackend& backend) {
    for (const ScreenBatch* batch : Batches()) backend.DrawScreen(*batch);
}

// Returns true when the build must run again (the atlas started over).
bool CanvasRenderer::Build(Canvas& canvas, CanvasCache& cache) {
    std::vector<DrawEntry>& entries = cache.entries;
    entries.clear();
    Collect(canvas.GetGameObject(), 1.0f, std::nullopt, entries);

    Font* defaultFont = DefaultFont();
    Signature& sig = cache.scratch;
    sig.Data().clear();
    sig.Put(defaultFont ? defaultFont->Id() : ObjectId{0});
    std::vector<Font*>& fonts = cache.fonts;
    fonts.clear();
    for (const DrawEntry& e : entries) {
        const Graphic& g = *e.graphic;
        glm::vec4 color = g.DrawColor(e.alpha);
        sig.Put(g.Id());
        sig.Put(color);
        sig.Put(e.clip.has_value());
        if (e.clip) sig.Put(*e.clip);
        if (const RectTransform* rect = g.GetRectTransform())
            for (const glm::vec3& c : rect->WorldCorners()) sig.Put(c);
        if (const Gradient* gradient = GradientOf(g)) {
            sig.Put(gradient->StartColor()), sig.Put(gradient->EndColor());
            sig.Put(gradient->Offset()), sig.Put(static_cast<int>(gradient->Direction()));
        }
        if (auto* image = Image::Of(g)) {
            const Sprite* sprite = image->GetSprite().Get();
            sig.Put(sprite ? sprite->Id() : ObjectId{0});
            sig.Put(sprite && sprite->GetTexture() ? sprite->GetTexture()->Id() : ObjectId{0});
            sig.Put(image->FillAmount()), sig.Put(static_cast<int>(image->FillMethod()));
            sig.Put(static_cast<int>(image->FillOrigin())), sig.Put(static_cast<int>(image->Type()));
            sig.Put(image->PreserveAspect());
        } else if (auto* raw = RawImage::Of(g)) {
            sig.Put(raw->GetTexture() ? raw->GetTexture()->Id() : ObjectId{0});
            sig.Put(raw->UvRect());
        } else if (auto* text = Text::Of(g)) {
            Font* font = text->GetFont() ? text->GetFont().Get() : defaultFont;
            sig.Put(font ? font->Id() : ObjectId{0});
            sig.Put(font ? font->Generation() : 0);
            sig.Put(static_cast<std::uint64_t>(std::hash<std::string>{}(text->GetText())));
            sig.Put(text->FontSize()), sig.Put(static_cast<int>(text->Alignment())), sig.Put(text->Wrap());
            sig.Put(text->BestFit()), sig.Put(text->MinFontSize()), sig.Put(text->LineSpacing());
            if (font && std::find(fonts.begin(), fonts.end(), font) == fonts.end()) fonts.push_back(font);
        }
    }
    if (!cache.batches.empty() || !cache.signature.empty())
        if (sig.Data() == cache.signature) return false;

    ++rebuilds_;
    std::vector<std::uint64_t> generations;
    for (Font* f : fonts) generations.push_back(f->Generation());
    cache.batches.clear();
    const Texture* white = defaultFont ? &defaultFont->Atlas() : nullptr;
    BatchBuilder builder(cache.batches, cache.extents, white, defaultFont ? defaultFont->WhiteUv() : glm::vec2(0.0f));

    for (const DrawEntry& e : entries) {
        Graphic& g = *e.graphic;
        const RectTransform* rect = g.GetRectTransform();
        if (!rect) continue;
        BatchBuilder::Paint paint;
        paint.color = g.DrawColor(e.alpha);
        if (paint.color.a <= 0.0f) continue;
        paint.clip = e.clip;
        paint.localToWorld = rect->LocalToWorldMatrix();
        paint.gradient = GradientOf(g);
        const Rect r = rect->LocalRect();
        paint.gradientRect = r;

        if (auto* image = Image::Of(g)) {
            const Sprite* sprite = image->GetSprite().Get();
            if (sprite && sprite->GetTexture() && sprite->TextureRect().width > 0 && sprite->TextureRect().height > 0) {
                paint.texture = sprite->GetTexture().Get();
                if (image->Type() == ImageType::Sliced) {
                    AddSliced(builder, paint, r, *sprite, FillCut(*image, r));
                } else {
                    Rect shape = image->PreserveAspect() ? FitAspect(r, sprite->Size().x / sprite->Size().y) : r;
                    builder.AddRect(paint, shape, TextureUv(*sprite), FillCut(*image, shape));
                }
            } else {
                builder.AddRect(paint, r, Rect{0, 0, 1, 1}, FillCut(*image, r));
            }
        } else if (auto* raw = RawImage::Of(g)) {
            paint.texture = raw->GetTexture().Get();
            builder.AddRect(paint, r, raw->UvRect());
        } else if (auto* text = Text::Of(g)) {
            Font* font = text->GetFont() ? text->GetFont().Get() : defaultFont;
            if (!font || text->GetText().empty()) continue;
            TextLayoutSettings s;
            s.size = r.Size();
            s.fontSize = text->FontSize();
            s.pixelsPerUnit = glm::length(glm::vec3(paint.localToWorld[0]));
            s.alignment = text->Alignment();
            s.wrap = text->Wrap();
            s.bestFit = text->BestFit();
            s.minFontSize = text->MinFontSize();
            s.lineSpacing = text->LineSpacing();
            TextLayout layout = LayoutText(*font, text->GetText(), s);
            paint.texture = &font->Atlas();
            for (const LaidGlyph& glyph : layout.glyphs)
                builder.AddRect(paint, Rect::MinMax(r.Min() + glyph.min, r.Min() + glyph.max),
                                Rect::MinMax(glyph.uvMin, glyph.uvMax));
        }
    }
    bool again = false;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        fonts[i]->Upload();
        if (fonts[i]->Generation() != generations[i]) again = true;
    }
    // Kept only when the glyphs are right; otherwise the next build starts afresh.
    if (again) cache.signature.clear();
    else std::swap(cache.signature, sig.Data());
    return again;
}

}  // namespace engine
