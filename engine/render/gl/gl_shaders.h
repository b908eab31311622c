#pragma once
// The backend's GLSL ES 3.00 sources. Scene programs share one vertex shader
// (world position, normal, uv and vertex colour); their fragment shaders:
//   lit          the scene's directional light and ambient, with a specular
//                highlight and a sheen that grow with the material's metallic
//                value (so a metallic flash reads from any angle)
//   unlit        the material's colour × its texture
//   vertexColor  unlit, × the vertex colours (particles, trails, shadows)
// plus the interface's screen program (pixels, vertex colour × texture) and
// the background program (a soft vertical gradient behind the scene).

namespace engine::gl_shaders {

extern const char* const kSceneVertex;
extern const char* const kLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kVertexColorFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;

}  // namespace engine::gl_shaders
