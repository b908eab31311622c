#pragma once
// Assets: files loaded once per engine and kept until it ends.
//   *.asset   a settings asset: {"type": "<registered asset type>", "fields": {...}}
//   *.prefab  a prefab: one object description (see object_builder.h), kept as a
//             template outside every scene; Instantiate clones it.
// Other kinds come from loaders that modules register by file extension, or
// from assets made in code and added under a name.
// Every failure is a DataError naming the file, the place in it and the reason;
// a file that fails leaves nothing behind and is tried again on the next load.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/errors.h"
#include "engine/core/game_object.h"
#include "engine/data/asset.h"
#include "engine/data/data_error.h"

namespace engine {

class Assets {
public:
    // The asset or prefab at a project path.
    static Object& LoadObject(std::string_view path);
    static GameObject& LoadPrefab(std::string_view path);
    template <class T>
    static T& Load(std::string_view path) {
        Object& object = LoadObject(path);
        if (auto* typed = dynamic_cast<T*>(&object)) return *typed;
        throw DataError(std::string(path), "", "the asset is a " + std::string(object.TypeName()) +
                                                   ", not a " + std::string(T::kTypeName));
    }

    // Adds an asset made in code under `path` (replacing nothing: a taken path throws NotSupportedError).
    static Object& Add(std::string path, std::unique_ptr<Object> asset);

    // A loader for files ending in `extension` (".material"): it gets the
    // project path and returns the asset or throws DataError.
    static void RegisterLoader(std::string extension, std::function<std::unique_ptr<Object>(const std::string&)> loader);

    // True if some loader knows the kind of file at `path` (settings assets,
    // prefabs and every registered extension).
    static bool CanLoad(std::string_view path);
    // True if the path is loaded already.
    static bool IsLoaded(std::string_view path);
};

}  // namespace engine
