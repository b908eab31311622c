#include "game/ui/confetti_burst.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/tween/tween_service.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace UI {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kDrag = 1.3f;  // per second
}  // namespace

float ConfettiBurst::Unit() {
    rng_ = rng_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<float>((rng_ >> 40) & 0xFFFFFF) / static_cast<float>(0x1000000);
}

void ConfettiBurst::Start() {
    if (!pieces_.empty()) return;
    if (colors.empty()) colors = {{1.0f, 0.35f, 0.4f, 1.0f}, {1.0f, 0.8f, 0.2f, 1.0f}, {0.3f, 0.75f, 1.0f, 1.0f},
                                  {0.45f, 0.85f, 0.4f, 1.0f}, {0.8f, 0.5f, 1.0f, 1.0f}};
    pieces_.resize(static_cast<std::size_t>(std::max(0, count)));
    engine::Scene* scene = GetGameObject().GetScene();
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        engine::GameObject& object =
            engine::GameObject::Create("Confetti", scene, std::make_unique<engine::RectTransform>());
        auto* rect = engine::RectTransform::Of(&object.GetTransform());
        rect->SetParent(&GetTransform(), false);
        rect->SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta(pieceSize * (i % 3 == 0 ? glm::vec2(0.7f, 1.4f) : glm::vec2(1.0f)));
        auto& image = object.AddComponent<engine::Image>();
        image.SetSprite(sprite);
        image.SetRaycastTarget(false);
        image.SetColor(colors[i % colors.size()]);
        object.SetActive(false);
        pieces_[i] = Piece{rect, &image};
        pieces_[i].color = colors[i % colors.size()];
    }
}

void ConfettiBurst::Burst() {
    if (pieces_.empty()) Start();
    const auto* area = engine::RectTransform::Of(&GetTransform());
    const glm::vec2 size = area ? area->Size() : glm::vec2(1080.0f, 1920.0f);
    rng_ = static_cast<std::uint64_t>(randomSeed);
    for (std::size_t i = 0; i < pieces_.size(); ++i) {
        Piece& p = pieces_[i];
        const bool left = i % 2 == 0;
        // Up and inwards, between 60 and 85 degrees from the ground, in two waves.
        const float angle = (60.0f + 25.0f * Unit()) * kPi / 180.0f;
        const float v = speed * (0.55f + 0.45f * Unit()) * (size.y / 1920.0f);
        p.position = {left ? -10.0f : size.x + 10.0f, size.y * (0.05f + 0.1f * Unit())};
        p.velocity = {(left ? 1.0f : -1.0f) * v * std::cos(angle), v * std::sin(angle)};
        p.spin = (Unit() - 0.5f) * 12.0f;
        p.angle = Unit() * 2.0f * kPi;
        p.flip = Unit() * 2.0f * kPi;
        p.flipRate = 6.0f + 8.0f * Unit();
        p.delay = i < pieces_.size() / 2 ? 0.0f : 0.18f * Unit() + 0.12f;
        p.rect->GetGameObject().SetActive(false);
    }
    lastT_ = 0.0f;
    ConfettiBurst* self = this;
    engine::TweenService::Current()
        .To<float>([] { return 0.0f; }, [self](float t) { self->Step(t); }, seconds, seconds)
        .SetEase(engine::Ease::Linear)
        .SetLink(*this)
        .OnComplete([self] { self->Step(self->seconds); });
}

void ConfettiBurst::Step(float t) {
    const float dt = std::max(0.0f, t - lastT_);
    lastT_ = t;
    const bool over = t >= seconds;
    const float fade = std::clamp((seconds - t) / (seconds / 3.0f), 0.0f, 1.0f);
    live_ = 0;
    for (Piece& p : pieces_) {
        engine::GameObject& object = p.rect->GetGameObject();
        if (over || t < p.delay) {
            if (object.ActiveSelf()) object.SetActive(false);
            continue;
        }
        if (!object.ActiveSelf()) object.SetActive(true);
        const float drag = std::exp(-kDrag * dt);
        p.velocity.x *= drag;
        p.velocity.y = p.velocity.y * drag - gravity * dt;
        // Falling confetti reaches a slow terminal speed and sways.
        p.velocity.y = std::max(p.velocity.y, -420.0f);
        p.position += p.velocity * dt + glm::vec2(std::sin(p.flip) * 40.0f * dt, 0.0f);
        p.angle += p.spin * dt;
        p.flip += p.flipRate * dt;
        p.rect->SetAnchoredPosition(p.position);
        p.rect->SetLocalRotation(glm::angleAxis(p.angle, glm::vec3(0.0f, 0.0f, 1.0f)));
        p.rect->SetLocalScale({std::cos(p.flip), 1.0f, 1.0f});
        p.image->SetColor({glm::vec3(p.color) * (0.75f + 0.25f * std::abs(std::cos(p.flip))), p.color.a * fade});
        ++live_;
    }
}

void ConfettiBurst::Reflect(engine::FieldVisitor& v) {
    v.Field("count", count);
    v.Field("seconds", seconds);
    v.Field("gravity", gravity);
    v.Field("speed", speed);
    v.Field("pieceSize", pieceSize);
    v.Field("sprite", sprite);
    v.Field("colors", colors);
    v.Field("randomSeed", randomSeed);
}

}  // namespace UI
