#include "engine/render/mesh_builder.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/math.h"

namespace engine {
namespace {

constexpr float kDegenerateArea = 1e-12f;

// Appends flat faces: every face gets its own vertices and one normal.
class FlatWriter {
public:
    // (a, b, c, d) run so that cross(b - a, c - a) faces outwards. Triangles of
    // a degenerate corner (a pole) are left out.
    void Quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
              const glm::vec2 uv[4]) {
        glm::vec3 n = SafeNormalize(glm::cross(c - a, d - b));
        if (Area(a, b, c) > kDegenerateArea) Triangle(a, b, c, uv[0], uv[1], uv[2], n);
        if (Area(a, c, d) > kDegenerateArea) Triangle(a, c, d, uv[0], uv[2], uv[3], n);
    }

    // A fan from `center` over the ring, facing `outward`.
    void Fan(const glm::vec3& center, const std::vector<glm::vec3>& ring, const glm::vec3& outward) {
        glm::vec3 n = SafeNormalize(outward);
        for (std::size_t k = 0; k < ring.size(); ++k) {
            glm::vec3 p = ring[k], q = ring[(k + 1) % ring.size()];
            if (glm::dot(glm::cross(p - center, q - center), n) < 0) std::swap(p, q);
            Triangle(center, p, q, PlanarUv(center, p, n), PlanarUv(center, q, n), glm::vec2(0.5f), n);
        }
    }

    MeshData Take() { return std::move(data_); }

private:
    static float Area(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) {
        glm::vec3 x = glm::cross(b - a, c - a);
        return glm::dot(x, x);
    }
    static glm::vec3 SafeNormalize(const glm::vec3& v) {
        float len = glm::length(v);
        return len > 0.0f ? v / len : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    static glm::vec2 PlanarUv(const glm::vec3& center, const glm::vec3& p, const glm::vec3&) {
        glm::vec3 d = p - center;
        float len = glm::length(d);
        return len > 0.0f ? glm::vec2(0.5f) + glm::vec2(d.x, d.z) / (2.0f * len) : glm::vec2(0.5f);
    }
    void Triangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub,
                  glm::vec2 uc, const glm::vec3& n) {
        auto base = static_cast<std::uint32_t>(data_.positions.size());
        data_.positions.insert(data_.positions.end(), {a, b, c});
        data_.normals.insert(data_.normals.end(), {n, n, n});
        data_.uvs.insert(data_.uvs.end(), {ua, ub, uc});
        data_.indices.insert(data_.indices.end(), {base, base + 1, base + 2});
    }

    MeshData data_;
};

const glm::vec2 kQuadUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

glm::vec3 AnyPerpendicular(const glm::vec3& t) {
    glm::vec3 axis = std::abs(t.y) < 0.9f ? kUp : kRight;
    return glm::normalize(glm::cross(axis, t));
}

}  // namespace

MeshData MeshBuilder::Box(const glm::vec3& size) {
    glm::vec3 h = size * 0.5f;
    glm::vec3 x(h.x, 0, 0), y(0, h.y, 0), z(0, 0, h.z);
    // (normal, u, v) with cross(u, v) along the normal.
    const glm::vec3 faces[6][3] = {{x, y, z}, {-x, z, y}, {y, z, x}, {-y, x, z}, {z, x, y}, {-z, y, x}};
    FlatWriter w;
    for (const auto& f : faces) {
        const glm::vec3 &c = f[0], &u = f[1], &v = f[2];
        w.Quad(c - u - v, c + u - v, c + u + v, c - u + v, kQuadUv);
    }
    return w.Take();
}

MeshData MeshBuilder::Quad(const glm::vec2& size) {
    glm::vec2 h = size * 0.5f;
    const glm::vec2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    FlatWriter w;
    w.Quad({-h.x, -h.y, 0}, {-h.x, h.y, 0}, {h.x, h.y, 0}, {h.x, -h.y, 0}, uv);
    return w.Take();
}

MeshData MeshBuilder::Sphere(float radius, int longitudes, int latitudes) {
    longitudes = std::max(longitudes, 3);
    latitudes = std::max(latitudes, 2);
    auto point = [&](int i, int j) {
        float theta = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(longitudes);
        float phi = glm::pi<float>() * (static_cast<float>(j) / static_cast<float>(latitudes) - 0.5f);
        return radius * glm::vec3(std::cos(phi) * std::cos(theta), std::sin(phi), std::cos(phi) * std::sin(theta));
    };
    FlatWriter w;
    for (int j = 0; j < latitudes; ++j) {
        for (int i = 0; i < longitudes; ++i) {
            float u0 = float(i) / longitudes, u1 = float(i + 1) / longitudes;
            float v0 = float(j) / latitudes, v1 = float(j + 1) / latitudes;
            const glm::vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
            w.Quad(point(i, j), point(i, j + 1), point(i + 1, j + 1), point(i + 1, j), uv);
        }
    }
    return w.Take();
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    float h = height * 0.5f;
    std::vector<glm::vec3> top, bottom;
    for (int i = 0; i < segments; ++i) {
        float theta = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(segments);
        glm::vec3 r(radius * std::cos(theta), 0, radius * std::sin(theta));
        top.push_back(r + glm::vec3(0, h, 0));
        bottom.push_back(r - glm::vec3(0, h, 0));
    }
    FlatWriter w;
    for (int i = 0; i < segments; ++i) {
        int k = (i + 1) % segments;
        float u0 = float(i) / segments, u1 = float(i + 1) / segments;
        const glm::vec2 uv[4] = {{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}};
        w.Quad(bottom[i], top[i], top[k], bottom[k], uv);
    }
    w.Fan({0, h, 0}, top, kUp);
    w.Fan({0, -h, 0}, bottom, -kUp);
    return w.Take();
}

MeshData MeshBuilder::Tube(const std::vector<glm::vec3>& points, float radius, int segments, bool caps) {
    segments = std::max(segments, 3);
    std::vector<glm::vec3> path;
    for (const auto& p : points)
        if (path.empty() || glm::distance(path.back(), p) > 1e-6f) path.push_back(p);
    if (path.size() < 2) return {};

    // Tangents (averaged at inner points) and a normal carried from ring to
    // ring by the smallest turn, so the tube does not twist.
    std::size_t n = path.size();
    std::vector<glm::vec3> tangents(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec3 d = path[std::min(i + 1, n - 1)] - path[i == 0 ? 0 : i - 1];
        tangents[i] = glm::normalize(d);
    }
    std::vector<std::vector<glm::vec3>> rings(n);
    glm::vec3 normal = AnyPerpendicular(tangents[0]);
    std::vector<float> along(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            normal = FromToRotation(tangents[i - 1], tangents[i]) * normal;
            normal = glm::normalize(normal - tangents[i] * glm::dot(normal, tangents[i]));
            along[i] = along[i - 1] + glm::distance(path[i - 1], path[i]);
        }
        glm::vec3 binormal = glm::cross(normal, tangents[i]);  // so that side faces wind outwards
        for (int k = 0; k < segments; ++k) {
            float theta = glm::two_pi<float>() * static_cast<float>(k) / static_cast<float>(segments);
            rings[i].push_back(path[i] + radius * (normal * std::cos(theta) + binormal * std::sin(theta)));
        }
    }
    FlatWriter w;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        float v0 = along[i] / along.back(), v1 = along[i + 1] / along.back();
        for (int k = 0; k < segments; ++k) {
            int m = (k + 1) % segments;
            float u0 = float(k) / segments, u1 = float(k + 1) / segments;
            const glm::vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
            w.Quad(rings[i][k], rings[i + 1][k], rings[i + 1][m], rings[i][m], uv);
        }
    }
    if (caps) {
        w.Fan(path.front(), rings.front(), -tangents.front());
        w.Fan(path.back(), rings.back(), tangents.back());
    }
    return w.Take();
}

MeshData MeshBuilder::Blob(float radius, float centerAlpha, int segments) {
    segments = std::max(segments, 3);
    // Rings from the centre out, with the alpha of a smooth falloff at each.
    const float rings[] = {0.0f, 0.35f, 0.65f, 0.85f, 1.0f};
    constexpr int kRings = 5;
    MeshData d;
    for (int r = 0; r < kRings; ++r) {
        float t = rings[r];
        float alpha = centerAlpha * (1.0f - t * t) * (1.0f - t * t);
        int count = r == 0 ? 1 : segments;
        for (int i = 0; i < count; ++i) {
            float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
            d.positions.emplace_back(std::cos(angle) * t * radius, 0.0f, std::sin(angle) * t * radius);
            d.normals.emplace_back(0.0f, 1.0f, 0.0f);
            d.uvs.emplace_back(0.5f + 0.5f * std::cos(angle) * t, 0.5f + 0.5f * std::sin(angle) * t);
            d.colors.emplace_back(0.0f, 0.0f, 0.0f, alpha);
        }
    }
    auto ring = [&](int r, int i) { return static_cast<std::uint32_t>(r == 0 ? 0 : 1 + (r - 1) * segments + i % segments); };
    // Wound so the face normal is +y (see Mesh).
    for (int i = 0; i < segments; ++i) d.indices.insert(d.indices.end(), {ring(0, 0), ring(1, i + 1), ring(1, i)});
    for (int r = 1; r + 1 < kRings; ++r)
        for (int i = 0; i < segments; ++i) {
            std::uint32_t a = ring(r, i), b = ring(r, i + 1), c = ring(r + 1, i), e = ring(r + 1, i + 1);
            d.indices.insert(d.indices.end(), {a, b, e, a, e, c});
        }
    return d;
}

}  // namespace engine
