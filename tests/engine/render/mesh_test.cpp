#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/errors.h"
#include "engine/render/bounds.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"

namespace {

using engine::MeshBuilder;
using engine::MeshData;

// Where "outwards" is for a point of the surface.
using Inside = std::function<glm::vec3(const glm::vec3&)>;

glm::vec3 ClosestOnPath(const std::vector<glm::vec3>& path, const glm::vec3& p) {
    glm::vec3 best = path.front();
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        glm::vec3 a = path[i], ab = path[i + 1] - a;
        float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        glm::vec3 q = a + ab * t;
        if (glm::distance(q, p) < glm::distance(best, p)) best = q;
    }
    return best;
}

struct ShapeCase {
    std::string name;
    MeshData data;
    glm::vec3 boundsMin, boundsMax;
    Inside inside;  // the nearest inner point for a surface point
};

// Every face must be flat-shaded (one normal per triangle), wound as its
// normal says, and face away from the inside.
TEST(MeshBuilder, ShapesAreFlatAndFaceOutwards) {
    const std::vector<glm::vec3> path = {{0, 0, 0}, {0, 0, 2}, {1, 0, 3}, {3, 0, 3}};
    auto origin = [](const glm::vec3&) { return glm::vec3(0.0f); };
    auto yAxis = [](const glm::vec3& p) { return glm::vec3(0.0f, std::clamp(p.y, -0.99f, 0.99f) * 0.5f, 0.0f); };
    const std::vector<ShapeCase> cases = {
        {"box", MeshBuilder::Box({2, 1, 4}), {-1, -0.5f, -2}, {1, 0.5f, 2}, origin},
        {"sphere", MeshBuilder::Sphere(1.5f, 12, 6), {-1.5f, -1.5f, -1.5f}, {1.5f, 1.5f, 1.5f}, origin},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 12), {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, yAxis},
        {"tube", MeshBuilder::Tube(path, 0.25f, 8), {-0.25f, -0.25f, -0.25f}, {3, 0.25f, 3.25f},
         [&](const glm::vec3& p) { return ClosestOnPath(path, p); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Mesh mesh(c.name, c.data);
        ASSERT_GT(mesh.TriangleCount(), 0);
        const MeshData& d = mesh.Data();
        for (std::size_t t = 0; t < d.indices.size(); t += 3) {
            glm::vec3 a = d.positions[d.indices[t]], b = d.positions[d.indices[t + 1]], e = d.positions[d.indices[t + 2]];
            glm::vec3 n = d.normals[d.indices[t]];
            ASSERT_EQ(n, d.normals[d.indices[t + 1]]);
            ASSERT_EQ(n, d.normals[d.indices[t + 2]]);
            ASSERT_GT(glm::dot(glm::cross(b - a, e - a), n), 0.0f) << "triangle " << t / 3 << " winds against its normal";
            glm::vec3 centroid = (a + b + e) / 3.0f;
            ASSERT_GT(glm::dot(n, centroid - c.inside(centroid)), 0.0f) << "triangle " << t / 3 << " faces inwards";
        }
        const float tolerance = c.name == "tube" ? 0.3f : 1e-4f;  // the tube's bends stick out a little
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(mesh.LocalBounds().Min()[i], c.boundsMin[i], tolerance) << "axis " << i;
            EXPECT_NEAR(mesh.LocalBounds().Max()[i], c.boundsMax[i], tolerance) << "axis " << i;
        }
    }
}

TEST(MeshBuilder, QuadFacesACameraLookingAlongZ) {
    MeshData quad = MeshBuilder::Quad({2, 1});
    for (const auto& n : quad.normals) EXPECT_EQ(n, glm::vec3(0, 0, -1));
    EXPECT_EQ(quad.indices.size(), 6u);
}

TEST(MeshBuilder, TubeNeedsTwoDistinctPoints) {
    EXPECT_TRUE(MeshBuilder::Tube({{1, 1, 1}, {1, 1, 1}}, 0.5f).indices.empty());
    EXPECT_TRUE(MeshBuilder::Tube({}, 0.5f).indices.empty());
    MeshData capped = MeshBuilder::Tube({{0, 0, 0}, {0, 0, 1}}, 0.5f, 6, true);
    EXPECT_EQ(capped.indices.size(), (6 * 2 + 2 * 6) * 3u);
}

TEST(Mesh, BadGeometryIsRefusedAndTheOldGeometryKept) {
    engine::Mesh mesh("Cube", MeshBuilder::Box());
    std::uint64_t version = mesh.Version();
    MeshData bad = MeshBuilder::Box();
    bad.indices.back() = 9999;
    try {
        mesh.SetData(bad);
        FAIL();
    } catch (const engine::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "Mesh 'Cube': index 9999 is past the last of 36 positions.");
    }
    MeshData shortNormals = MeshBuilder::Box();
    shortNormals.normals.pop_back();
    EXPECT_THROW(mesh.SetData(shortNormals), engine::NotSupportedError);
    EXPECT_EQ(mesh.Version(), version);
    EXPECT_EQ(mesh.TriangleCount(), 12);
    EXPECT_EQ(mesh.SubMeshCount(), 1);
}

// SwapData hands the old lists back emptied with their room, takes the new
// geometry like SetData, and refuses bad geometry without touching either side.
TEST(Mesh, SwapDataTradesListsAndKeepsTheirRoom) {
    engine::Mesh mesh("Cube", MeshBuilder::Box());
    const std::uint64_t version = mesh.Version();
    MeshData quad = MeshBuilder::Quad({1.0f, 1.0f});
    mesh.SwapData(quad);
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_EQ(mesh.SubMeshCount(), 1);
    EXPECT_EQ(mesh.Version(), version + 1);
    EXPECT_TRUE(quad.positions.empty() && quad.indices.empty() && quad.subMeshes.empty());
    EXPECT_GE(quad.positions.capacity(), 36u);  // the cube's list came back
    EXPECT_GE(quad.indices.capacity(), 36u);

    MeshData bad = MeshBuilder::Box();
    bad.indices.back() = 9999;
    EXPECT_THROW(mesh.SwapData(bad), engine::NotSupportedError);
    EXPECT_EQ(bad.positions.size(), 36u);
    EXPECT_EQ(mesh.TriangleCount(), 2);
    EXPECT_EQ(mesh.Version(), version + 1);
}

TEST(Bounds, TransformedBoxesStayAroundTheCarriedBox) {
    engine::Bounds unit{{0, 0, 0}, {1, 1, 1}};
    glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 0, 0}), glm::radians(45.0f), {0, 1, 0});
    engine::Bounds moved = unit.Transformed(m);
    EXPECT_NEAR(moved.center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(moved.extents.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(moved.extents.y, 1.0f, 1e-5f);
}

}  // namespace
