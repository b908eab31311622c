/*
 * Builds a GL program from a vertex and a fragment source and owns its handle. Both stages compile
 * first, then link, and the uniform locations are looked up once so that drawing needs no name
 * lookups. A failure at any stage deletes the GL objects made so far and throws with the driver's
 * log. A handle of 0 means nothing is owned, which is what moves leave behind and the destructor
 * checks.
 */
#include "engine/render/gl/gl_program.h"

#include <utility>

#include "engine/base/errors.h"

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // GL counts the terminating null in this length, so the buffer holds the whole log; a length
    // of 0 skips the fetch.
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
        std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw Error("The " + std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader of '" + name +
                    "' does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(const std::string& name, const char* vertexSource, const char* fragmentSource) {
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The vertex shader has no owner object, so it is deleted by hand before the error goes
        // on.
        glDeleteShader(vs);
        throw;
    }
    program_ = glCreateProgram();
    glAttachShader(program_, vs);
    glAttachShader(program_, fs);
    glLinkProgram(program_);
    // Deleting an attached shader only marks it: GL frees it when the program goes, so this is
    // right after a good or a failed link.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(length > 0 ? length : 0), '\0');
        if (length > 0) glGetProgramInfoLog(program_, length, nullptr, log.data());
        // The destructor does not run for a constructor that throws, so the program is deleted
        // here.
        glDeleteProgram(program_);
        program_ = 0;
        throw Error("The shader program '" + name + "' does not link: " + log);
    }
    Locations& l = locations_;
    l.model = Uniform("uModel");
    l.viewProjection = Uniform("uViewProjection");
    l.normalMatrix = Uniform("uNormalMatrix");
    l.color = Uniform("uColor");
    l.metallic = Uniform("uMetallic");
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

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (program_) glDeleteProgram(program_);
        // Taking the handle and leaving 0 keeps two objects from deleting one program.
        program_ = std::exchange(other.program_, 0);
        locations_ = other.locations_;
    }
    return *this;
}

}  // namespace engine
