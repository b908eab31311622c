#pragma once
// MeshBuilder: the procedural shapes of the game, flat-shaded (every face has
// its own vertices and its face normal) and wound as Mesh describes. All are
// centred on the origin unless said otherwise; sizes in world units.
//
//   auto& box = engine::OwnedAssets::Create<engine::Mesh>("Box", engine::MeshBuilder::Box({1, 1, 1}));

#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/mesh.h"

namespace engine {

class MeshBuilder {
public:
    // An axis-aligned box of this full size.
    static MeshData Box(const glm::vec3& size = glm::vec3(1.0f));
    // A rectangle in the x-y plane facing -z (towards a camera looking along
    // +z), uv (0,0) at its bottom-left corner.
    static MeshData Quad(const glm::vec2& size = glm::vec2(1.0f));
    // A sphere of `longitudes` × `latitudes` faces (at least 3 × 2).
    static MeshData Sphere(float radius = 0.5f, int longitudes = 16, int latitudes = 8);
    // A capped cylinder along y of this full height, with `segments` sides (at least 3).
    static MeshData Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A tube of `segments` sides (at least 3) through `points` in order; its
    // rings are carried along the path without twisting. Repeated points are
    // skipped; fewer than two distinct points give an empty mesh. `caps`
    // closes both ends.
    static MeshData Tube(const std::vector<glm::vec3>& points, float radius, int segments = 8, bool caps = false);
    // A soft round shadow: a disc in the x-z plane facing up, black, its
    // vertex alpha `centerAlpha` in the middle fading smoothly to 0 at `radius`
    // (drawn with a blended, unlit material that takes vertex colours).
    static MeshData Blob(float radius = 1.0f, float centerAlpha = 0.35f, int segments = 24);
};

}  // namespace engine
