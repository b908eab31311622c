#include "engine/render/trail_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/math.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/render_system.h"

namespace engine {
namespace {

constexpr float kSamePoint = 1e-5f;

glm::vec3 SafeNormalize(const glm::vec3& v, const glm::vec3& fallback) {
    float len = glm::length(v);
    return len > 1e-8f ? v / len : fallback;
}

}  // namespace

TrailRenderer::TrailRenderer() : geometry_(std::make_unique<Mesh>("Trail")) {}

TrailRenderer::~TrailRenderer() = default;

void TrailRenderer::Record() {
    double now = engine::Time::CurrentTime();
    points_.erase(std::remove_if(points_.begin(), points_.end(),
                                 [&](const TrailPoint& p) { return now - p.time > static_cast<double>(time_); }),
                  points_.end());
    if (!emitting_) return;
    glm::vec3 position = GetTransform().Position();
    if (points_.empty() || glm::distance(points_.back().position, position) >= minPointDistance_)
        points_.push_back(TrailPoint{position, now});
}

const Mesh& TrailRenderer::BuildGeometry(const glm::vec3& viewerPosition) {
    double now = engine::Time::CurrentTime();
    std::vector<TrailPoint>& line = line_;
    line.assign(points_.begin(), points_.end());
    glm::vec3 head = GetTransform().Position();
    if (line.empty() || glm::distance(line.back().position, head) > kSamePoint) line.push_back(TrailPoint{head, now});
    MeshData& d = geometryData_;  // emptied by the last SwapData, its room kept
    if (line.size() >= 2) {
        std::size_t n = line.size();
        glm::vec3 side = kRight;
        for (std::size_t i = 0; i < n; ++i) {
            const glm::vec3& p = line[i].position;
            glm::vec3 tangent = line[std::min(i + 1, n - 1)].position - line[i == 0 ? 0 : i - 1].position;
            glm::vec3 toViewer = SafeNormalize(viewerPosition - p, kUp);
            side = SafeNormalize(glm::cross(tangent, toViewer), side);
            float age = static_cast<float>(now - line[i].time);
            float u = time_ > 0.0f ? std::clamp(age / time_, 0.0f, 1.0f) : 0.0f;
            float half = (startWidth_ + (endWidth_ - startWidth_) * u) * 0.5f;
            glm::vec4 color = color_;
            color.a *= 1.0f - u;
            float along = static_cast<float>(i) / static_cast<float>(n - 1);
            d.positions.insert(d.positions.end(), {p + side * half, p - side * half});
            d.normals.insert(d.normals.end(), {toViewer, toViewer});
            d.uvs.insert(d.uvs.end(), {glm::vec2(along, 0.0f), glm::vec2(along, 1.0f)});
            d.colors.insert(d.colors.end(), {color, color});
        }
        // Vertex 2i is on the +side edge, 2i+1 on the -side edge; faces wind towards the viewer.
        for (std::uint32_t i = 0; i + 1 < n; ++i) {
            std::uint32_t a = 2 * i, b = 2 * (i + 1), c = 2 * (i + 1) + 1, e = 2 * i + 1;
            d.indices.insert(d.indices.end(), {a, b, c, a, c, e});
        }
    }
    geometry_->SwapData(d);
    return *geometry_;
}

void TrailRenderer::Reflect(FieldVisitor& v) {
    v.Field("time", time_);
    v.Field("startWidth", startWidth_);
    v.Field("endWidth", endWidth_);
    v.Field("minPointDistance", minPointDistance_);
    v.Field("color", color_);
    v.Field("material", material_);
    v.Field("emitting", emitting_);
    SetTime(time_);
}

void TrailRenderer::OnEnable() {
    points_.reserve(kReservedPoints);
    // And for the ribbon: the points and the head, two vertices each, two triangles between neighbours.
    line_.reserve(kReservedPoints + 1);
    // Both lists that BuildGeometry swaps with the mesh get the room.
    const std::size_t vertices = 2 * (kReservedPoints + 1);
    ReserveMeshData(geometryData_, vertices, 6 * kReservedPoints);
    geometry_->Reserve(vertices, 6 * kReservedPoints);
    RenderSystem::Current().Add(*this);
}

void TrailRenderer::OnDisable() {
    if (RenderSystem* system = RenderSystem::CurrentOrNull()) system->Remove(*this);
}

}  // namespace engine
