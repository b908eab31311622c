#pragma once
// GlProgram: one linked GLSL ES 3.00 program and the uniform locations the
// backend sets. Vertex attributes have fixed locations (kAttrib*), written
// into the shader sources with layout qualifiers; the scene programs also take
// per-instance attributes (GlInstance, kAttribModel on).

#include <cstddef>
#include <string>

#include "engine/render/gl/gl.h"

namespace engine {

inline constexpr GLuint kAttribPosition = 0;
inline constexpr GLuint kAttribNormal = 1;
inline constexpr GLuint kAttribUv = 2;
inline constexpr GLuint kAttribColor = 3;
inline constexpr GLuint kAttribModel = 4;          // a mat4: locations 4 to 7
inline constexpr GLuint kAttribNormalMatrix = 8;   // a mat3: locations 8 to 10
inline constexpr GLuint kAttribInstanceColor = 11;
inline constexpr GLuint kAttribMetallic = 12;

// One vertex as the scene programs take it (a mesh's lists, interleaved).
struct GlVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
};

// Enables the GlVertex attributes of the bound array buffer in the bound vertex array.
void EnableVertexAttributes();

// One drawn copy of a mesh: what the scene programs take per instance.
struct GlInstance {
    float model[16];         // column-major local-to-world matrix
    float normalMatrix[9];   // its upper 3 x 3's inverse transpose, column-major
    float color[4];          // the material's colour
    float metallic;          // the material's metallic value
};

// Enables float vertex attribute `location` with `size` components at
// `offset` bytes into each vertex of `stride` bytes of the bound array buffer.
inline void EnableFloatAttribute(GLuint location, GLint size, GLsizei stride, std::size_t offset) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
}

// Enables the per-instance attributes (one step per instance) in the bound vertex array.
void EnableInstanceAttributes();
// Points the bound vertex array's instance attributes at `buffer`, from
// instance `first` on (GLES 3.0 has no base instance: the offset does it).
void PointInstanceAttributes(GLuint buffer, std::size_t first);

class GlProgram {
public:
    GlProgram() = default;
    // Compiles and links; throws engine::Error with the driver's log, naming `name`.
    GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource);
    ~GlProgram();
    GlProgram(GlProgram&& other) noexcept;
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint Handle() const noexcept { return program_; }
    // -1 when the program has no such active uniform (setting it is then a no-op in GL).
    GLint Uniform(const char* name) const { return glGetUniformLocation(program_, name); }

    // The scene programs' uniforms, looked up once at link time (-1 where a program has none).
    struct Locations {
        GLint viewProjection = -1;
        GLint lightDirection = -1, lightColor = -1, ambient = -1, cameraPosition = -1;
        GLint screenSize = -1, top = -1, bottom = -1;
    };
    const Locations& Loc() const noexcept { return locations_; }

private:
    GLuint program_ = 0;
    Locations locations_;
};

}  // namespace engine
