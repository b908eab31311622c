#pragma once
// Internal: builds GameObject hierarchies from JSON object descriptions (the
// entries of scene files and the root of prefab files). Everything is built
// as templates outside every scene, with no lifecycle calls; the caller moves
// the roots into a scene (which wakes them) or keeps them as prefab templates.
//
// An object description:
//   {"name": "Ball", "id": "ball", "layer": "Ball" | 8, "active": true,
//    "transform": {"type": "RectTransform", "localPosition": [0, 0.5, 0], "localRotation": [0, 90, 0], ...},
//    "components": [{"type": "Ball", "id": "ballScript", "enabled": true, "fields": {...}}],
//    "children": [ ... ]}
// or a prefab instance:
//   {"prefab": "assets/prefabs/blocks/reflector.prefab", "name": ..., "id": ..., "active": ...,
//    "layer": ..., "transform": {...},
//    "overrides": [{"path": "Mesh", "active": false, "component": "Reflector", "fields": {...}}],
//    "components": [ <added to the instance's root> ], "children": [ <added under it> ]}
// References: {"ref": "<id>"} or {"ref": "<id>/Child/Grandchild"}; a field of a
// component type that names an object takes that object's first component of
// the type. {"asset": "<project path>"} names an asset or a prefab.

#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/data/json_fields.h"

namespace engine {

class ObjectBuilder final : public RefResolver {
public:
    explicit ObjectBuilder(std::string file) : file_(std::move(file)) {}
    ~ObjectBuilder() override;

    // Pass 1: the structure. Throws DataError.
    GameObject& Build(const nlohmann::json& node, const std::string& pointer, Transform* parent);
    // Pass 2: every field, with references resolved. Throws DataError.
    void ApplyFields();
    // Keeps what was built (otherwise the destructor destroys it).
    std::vector<GameObject*> Release();

    Object* Resolve(const nlohmann::json& value, const RefField& field,
                    const std::function<void(const std::string&)>& fail) override;

private:
    struct PendingFields {
        Ref<Object> target;  // a component or transform
        const nlohmann::json* fields;
        std::string pointer;
    };

    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;
    void ReadCommon(GameObject& object, const nlohmann::json& node, const std::string& pointer);
    void BuildComponents(GameObject& object, const nlohmann::json& node, const std::string& pointer);
    GameObject& BuildPrefabInstance(const nlohmann::json& node, const std::string& pointer, Transform* parent);
    void AddId(const nlohmann::json& node, const std::string& pointer, Object& object);

    std::string file_;
    std::map<std::string, Object*> ids_;
    std::vector<PendingFields> pending_;
    std::vector<Ref<GameObject>> roots_;
};

// Copies every reflected field of `from` to `to` (same type), mapping
// references through `remap` (runtime ids of originals to their clones);
// references to objects outside the map are kept.
void CopyFields(Object& from, Object& to, const std::map<ObjectId, Object*>& remap);

// Clones `original`'s hierarchy as a template (outside every scene), filling
// `remap` with original id -> clone for every object and component. Component
// types must be registered (TypeRegistry); an unregistered one throws
// NotSupportedError and nothing is left behind.
GameObject& CloneTree(const GameObject& original, std::map<ObjectId, Object*>& remap);

}  // namespace engine
