/*
 * Builds GLSL programs from vertex and fragment source, and describes to GL how vertices and
 * instances are laid out in their buffers. A constructor run compiles both shaders, links them and
 * then looks up the uniform locations; a failure at either stage frees what was made and throws
 * with the driver's log. Attribute setup is split in two: enabling is done once per vertex array,
 * while the instance pointers are set again for each draw.
 */
#include "engine/render/gl/gl_program.h"

#include <cstddef>
#include <utility>

#include "engine/base/errors.h"

namespace engine {
namespace {

// GL's log length counts the terminating null, and 0 means there is no log, which gives an empty
// string.
std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log;
}

GLuint Compile(const std::string& name, GLenum kind, const char* source) {
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // The log has to be read before the shader is deleted, since it goes with it.
        std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw Error("The " + std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" + name +
                    "' does not compile: " + log);
    }
    return shader;
}

}  // namespace

// GlVertex is 12 floats, so with 4-byte floats the stride is 48 and the offsets are 0, 12, 24 and
// 32.
void EnableVertexAttributes() {
    EnableFloatAttribute(kAttribPosition, 3, sizeof(GlVertex), offsetof(GlVertex, position));
    EnableFloatAttribute(kAttribNormal, 3, sizeof(GlVertex), offsetof(GlVertex, normal));
    EnableFloatAttribute(kAttribUv, 2, sizeof(GlVertex), offsetof(GlVertex, uv));
    EnableFloatAttribute(kAttribColor, 4, sizeof(GlVertex), offsetof(GlVertex, color));
}

void EnableInstanceAttributes() {
    // Relies on the instance attributes filling locations 4 to 12 without a gap. No pointer is set
    // here: PointInstanceAttributes must do that before a draw.
    for (GLuint location = kAttribModel; location <= kAttribMetallic; ++location) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
}

// GlInstance is 30 floats, 120 bytes: with `first` 3 the base is 360, and column 2 of the model
// matrix starts at 360 + 32 = 392.
void PointInstanceAttributes(GLuint buffer, std::size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const std::size_t base = first * sizeof(GlInstance);
    const auto at = [&](std::size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    constexpr GLsizei kStride = sizeof(GlInstance);
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(kAttribModel + c, 4, GL_FLOAT, GL_FALSE, kStride,
                              at(offsetof(GlInstance, model) + c * 4 * sizeof(float)));
    for (GLuint c = 0; c < 3; ++c)
        glVertexAttribPointer(kAttribNormalMatrix + c, 3, GL_FLOAT, GL_FALSE, kStride,
                              at(offsetof(GlInstance, normalMatrix) + c * 3 * sizeof(float)));
    glVertexAttribPointer(kAttribInstanceColor, 4, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GlInstance, color)));
    glVertexAttribPointer(kAttribMetallic, 1, GL_FLOAT, GL_FALSE, kStride, at(offsetof(GlInstance, metallic)));
}

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    // No member owns the vertex shader yet, so it is deleted by hand if the fragment shader fails.
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // A constructor that throws gets no destructor call, so the program must be deleted here.
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        if (length > 0) glGetProgramInfoLog(program_, length, nullptr, log.data());
        glDeleteProgram(program_);
        program_ = 0;
        throw Error("The shader program '" + name + "' does not link: " + log);
    }
    Locations& l = locations_;
    l.viewProjection = Uniform("uViewProjection");
    l.lightDirection = Uniform("uLightDirection");
    l.lightColor = Uniform("uLightColor");
    l.ambient = Uniform("uAmbient");
    l.cameraPosition = Uniform("uCameraPosition");
    l.screenSize = Uniform("uScreenSize");
    l.top = Uniform("uTop");
    l.bottom = Uniform("uBottom");
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

GlProgram::GlProgram(GlProgram&& other) noexcept
    : program_(std::exchange(other.program_, 0)), locations_(other.locations_) {}

// The old program is deleted before the other's is taken; the self check keeps a program from
// deleting itself.
GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        program_ = std::exchange(other.program_, 0);
        locations_ = other.locations_;
    }
    return *this;
}

}  // namespace engine
