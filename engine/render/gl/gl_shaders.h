#pragma once
// The backend's GLSL ES 3.00 sources. Scene programs share one instanced
// vertex shader (per vertex: position, normal, uv, colour; per instance: model
// and normal matrices, material colour and metallic value; see GlInstance);
// their fragment shaders:
//   lit          the scene's directional light and ambient, with a specular
//                highlight and a sheen that grow with the material's metallic
//                value (so a metallic flash reads from any angle)
//   plainLit     the same light for untextured surfaces of metallic 0, with
//                the metallic terms worked out (most of the board: the cheap
//                path on a software driver)
//   unlit        the material's colour × the vertex colours × its texture
// plus the interface's screen program (pixels, vertex colour × texture) and
// the background program (a soft vertical gradient behind the scene).

namespace engine::gl_shaders {

extern const char* const kSceneVertex;
extern const char* const kLitFragment;
extern const char* const kPlainLitFragment;
extern const char* const kUnlitFragment;
extern const char* const kScreenVertex;
extern const char* const kScreenFragment;
extern const char* const kBackgroundVertex;
extern const char* const kBackgroundFragment;

}  // namespace engine::gl_shaders
