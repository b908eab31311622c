#pragma once
// TrailRenderer: a ribbon left behind a moving object. Every frame, after all
// LateUpdate calls (so that followers which move in LateUpdate are already in
// place), an emitting trail records its object's position when it has moved
// at least `minPointDistance` from the last recorded point; points older than
// Time() seconds of scaled game time are dropped. The ribbon runs from the
// object's current position back through the points, StartWidth() wide at the
// object and EndWidth() at the oldest end, turned to face the viewer.
// An enabled trail keeps room for kReservedPoints points, so that recording
// costs no allocation while the object moves; a longer trail grows its room
// once and keeps it.

#include <memory>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

struct TrailPoint {
    glm::vec3 position{0.0f};
    double time = 0.0;  // scaled game time when it was recorded
};

class TrailRenderer : public Component {
    DEFLECT_COMPONENT(TrailRenderer)
public:
    static constexpr std::size_t kReservedPoints = 256;

    TrailRenderer();
    ~TrailRenderer() override;

    // How long a point lives, in seconds (not below 0).
    float Time() const noexcept { return time_; }
    void SetTime(float seconds) noexcept { time_ = seconds > 0.0f ? seconds : 0.0f; }
    float StartWidth() const noexcept { return startWidth_; }
    void SetStartWidth(float width) noexcept { startWidth_ = width; }
    float EndWidth() const noexcept { return endWidth_; }
    void SetEndWidth(float width) noexcept { endWidth_ = width; }
    // Sets both widths.
    void SetWidth(float width) noexcept { startWidth_ = endWidth_ = width; }
    float MinPointDistance() const noexcept { return minPointDistance_; }
    void SetMinPointDistance(float distance) noexcept { minPointDistance_ = distance; }
    const glm::vec4& Color() const noexcept { return color_; }
    void SetColor(const glm::vec4& color) noexcept { color_ = color; }
    Ref<Material> GetMaterial() const { return material_; }
    void SetMaterial(Material* material) { material_ = material; }

    // While false no points are added; the recorded ones still age away.
    bool Emitting() const noexcept { return emitting_; }
    void SetEmitting(bool emitting) noexcept { emitting_ = emitting; }
    // Forgets every point (after a jump, so that no streak crosses the gap).
    void Clear() { points_.clear(); }

    // Recorded points, oldest first.
    const std::vector<TrailPoint>& Points() const noexcept { return points_; }
    int PositionCount() const noexcept { return static_cast<int>(points_.size()); }

    // Drops old points and records the current position (see above). The
    // engine calls it every frame; tools may call it directly.
    void Record();

    // The ribbon as seen from `viewerPosition`, in world space: the draw data
    // of one view. Valid until the next call; empty with fewer than two points.
    const Mesh& BuildGeometry(const glm::vec3& viewerPosition);

    void Reflect(FieldVisitor& visitor) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    float time_ = 1.0f;
    float startWidth_ = 0.2f;
    float endWidth_ = 0.0f;
    float minPointDistance_ = 0.1f;
    glm::vec4 color_{1.0f};
    Ref<Material> material_;
    bool emitting_ = true;
    std::vector<TrailPoint> points_;
    std::unique_ptr<Mesh> geometry_;
    std::vector<TrailPoint> line_;  // the ribbon's points, kept for the next BuildGeometry
    MeshData geometryData_;         // the lists the next BuildGeometry fills
};

}  // namespace engine
