#pragma once
// Assets: engine objects that live outside every scene (textures, meshes,
// materials, audio clips) and are made or loaded in code. The running engine
// owns what is made here until OwnedAssets::Destroy or the engine's end, so Refs to
// an asset stay valid across scene loads. Whoever prefers to own an asset
// directly (a std::unique_ptr member) may do so; the asset types have public
// constructors.
//
//   auto& texture = engine::OwnedAssets::Create<engine::RenderTexture>(512, 512, 0);
//   engine::OwnedAssets::Destroy(&texture);   // Refs to it read empty from now on

#include <cstddef>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/object.h"

namespace engine {

class OwnedAssets {
public:
    // Makes a T owned by the running engine. Throws NotSupportedError when no engine runs.
    template <class T, class... Args>
    static T& Create(Args&&... args) {
        static_assert(std::is_base_of_v<Object, T>, "OwnedAssets::Create needs an engine::Object type");
        return Adopt(std::make_unique<T>(std::forward<Args>(args)...));
    }

    // Hands an object made elsewhere to the running engine. Throws
    // MissingArgumentError for nullptr.
    template <class T>
    static T& Adopt(std::unique_ptr<T> asset) {
        T* raw = asset.get();
        AdoptObject(std::unique_ptr<Object>(asset.release()));
        return *raw;
    }

    // Frees an asset that the running engine owns, at once. Returns false (and
    // frees nothing) for nullptr or an object the engine does not own.
    static bool Destroy(Object* asset);

    // True when the running engine owns `asset`.
    static bool Owns(const Object* asset);

    // How many assets the running engine owns.
    static std::size_t Count();

private:
    static void AdoptObject(std::unique_ptr<Object> asset);
};

}  // namespace engine
