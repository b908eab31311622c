#pragma once
// RenderBackend: the seam between the render model and a graphics API. The
// model decides what is drawn (cameras, culling, draw order, lighting) and
// hands each view over as plain data; a backend only turns it into API calls.
// The engine installs a NullRenderBackend (it records the calls) until a
// platform that draws installs its own (RenderSystem::SetBackend).
//
// Contract for a backend:
// * BeginFrame/EndFrame bracket the frame's render stage; DrawView may also
//   come outside them (a camera's one-off Render() during the update stage)
//   and must then leave the screen's state as it found it.
// * Pointers in the data are valid during the call only. GPU copies of meshes
//   and textures are keyed by ObjectId; Mesh::Version() and ImageTexture::Version()
//   tell when to upload again, and a copy whose object no longer exists
//   (Object::Find(id) == nullptr) is released at EndFrame.
// * Meshes wind front faces as Mesh describes (clockwise on screen); view
//   matrices map the world's forward (+z) to -z, as GL projections expect.
// * Screen batches are in pixels from the bottom-left corner of the screen.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/render/clear_mode.h"

namespace engine {

class Material;
class Mesh;
class RenderTexture;
class Texture;

// One sub-mesh drawn with one material.
struct DrawItem {
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 localToWorld{1.0f};
    // The component that asked for the draw (a renderer, particle system or trail).
    ObjectId source = 0;
};

struct ViewLighting {
    // Where the light travels (the light's forward); unit length.
    glm::vec3 direction{0.0f, -1.0f, 0.0f};
    // Colour × intensity; zero when the scene has no light.
    glm::vec3 light{0.0f};
    glm::vec3 ambient{0.0f};
};

// One camera's pass.
struct ViewDraw {
    ObjectId camera = 0;
    std::string cameraName;
    // nullptr: the screen.
    const RenderTexture* target = nullptr;
    glm::ivec2 size{0};
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec3 cameraPosition{0.0f};
    ClearMode clearMode = ClearMode::ColorAndDepth;
    glm::vec4 backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    ViewLighting lighting;
    // Opaque items first, in the order renderers were enabled; then blended
    // items, farthest first.
    std::vector<DrawItem> items;
};

struct ScreenVertex {
    glm::vec2 position{0.0f};  // pixels from the bottom-left corner
    glm::vec2 uv{0.0f};
    glm::vec4 color{1.0f};
};

// A batch of interface triangles with one texture, blended over the frame.
struct ScreenBatch {
    std::vector<ScreenVertex> vertices;
    std::vector<std::uint32_t> indices;
    // nullptr: plain vertex colours.
    const Texture* texture = nullptr;
    // When set, nothing is drawn outside this rectangle (x, y, width, height in pixels).
    bool clip = false;
    glm::ivec4 clipRect{0};
};

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void BeginFrame(glm::ivec2 screenSize) = 0;
    virtual void DrawView(const ViewDraw& view) = 0;
    virtual void DrawScreen(const ScreenBatch& batch) = 0;
    virtual void EndFrame() = 0;
};

}  // namespace engine
