#include "engine/data/object_builder.h"

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/core/layers.h"
#include "engine/core/objects.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/field_copy.h"
#include "engine/data/type_registry.h"

namespace engine {
namespace {

using nlohmann::json;

const std::vector<std::string> kObjectKeys = {"name", "id", "layer", "active", "transform", "components", "children"};
const std::vector<std::string> kPrefabKeys = {"prefab", "name", "id", "layer", "active", "transform", "overrides", "components", "children"};

bool Allowed(const std::vector<std::string>& keys, const std::string& key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

std::string Reflected(Object& object, FieldVisitor& visitor) {
    if (auto* c = dynamic_cast<Component*>(&object)) {
        c->Reflect(visitor);
    } else if (auto* a = dynamic_cast<Asset*>(&object)) {
        a->Reflect(visitor);
    }
    return {};
}

// Reads fields of the JSON node `fields` (minus `skip` keys) into `target`.
void ReadFields(Object& target, const json& fields, const std::string& file, const std::string& pointer,
                RefResolver* resolver, const std::vector<std::string>& skip = {}) {
    json filtered = fields;
    for (const auto& key : skip) filtered.erase(key);
    JsonFieldReader reader(filtered, file, pointer, resolver);
    Reflected(target, reader);
    reader.CheckAllKeysUsed();
}

class RemapResolver final : public RefResolver {
public:
    explicit RemapResolver(const std::map<ObjectId, Object*>& remap) : remap_(remap) {}
    Object* Resolve(const json& value, const RefField&, const std::function<void(const std::string&)>& fail) override {
        if (!value.is_object() || !value.contains("object")) fail("expected an object reference");
        auto id = value["object"].get<ObjectId>();
        auto it = remap_.find(id);
        return it != remap_.end() ? it->second : Object::Find(id);
    }

private:
    const std::map<ObjectId, Object*>& remap_;
};

}  // namespace

ObjectBuilder::~ObjectBuilder() {
    for (auto& root : roots_)
        if (auto* r = root.Get()) DestroyImmediate(r);
}

std::vector<GameObject*> ObjectBuilder::Release() {
    std::vector<GameObject*> out;
    for (auto& root : roots_)
        if (auto* r = root.Get()) out.push_back(r);
    roots_.clear();
    return out;
}

void ObjectBuilder::Fail(const std::string& pointer, const std::string& reason) const {
    throw DataError(file_, pointer, reason);
}

void ObjectBuilder::AddId(const json& node, const std::string& pointer, Object& object) {
    auto it = node.find("id");
    if (it == node.end()) return;
    if (!it->is_string() || it->get<std::string>().empty()) Fail(pointer + "/id", "an id is a non-empty text");
    std::string id = it->get<std::string>();
    if (id.find('/') != std::string::npos) Fail(pointer + "/id", "an id cannot contain '/'");
    if (!ids_.emplace(id, &object).second) Fail(pointer + "/id", "the id '" + id + "' is used twice in this file");
}

void ObjectBuilder::ReadCommon(GameObject& object, const json& node, const std::string& pointer) {
    if (auto it = node.find("name"); it != node.end()) {
        if (!it->is_string()) Fail(pointer + "/name", "a name is a text");
        object.SetName(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
        int layer = -1;
        if (it->is_number_integer()) {
            layer = it->get<int>();
        } else if (it->is_string()) {
            layer = Layers::NameToLayer(it->get<std::string>());
            if (layer < 0) Fail(pointer + "/layer", "there is no layer named '" + it->get<std::string>() + "'");
        }
        if (layer < 0 || layer >= Layers::kCount) Fail(pointer + "/layer", "a layer is a name or a number from 0 to 31");
        object.SetLayer(layer);
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) Fail(pointer + "/active", "expected true or false");
        object.SetActive(it->get<bool>());
    }
    if (auto it = node.find("transform"); it != node.end()) {
        if (!it->is_object()) Fail(pointer + "/transform", "expected an object");
        pending_.push_back({Ref<Object>(&object.GetTransform()), &*it, pointer + "/transform"});
    }
    AddId(node, pointer, object);
}

void ObjectBuilder::BuildComponents(GameObject& object, const json& node, const std::string& pointer) {
    if (auto it = node.find("components"); it != node.end()) {
        if (!it->is_array()) Fail(pointer + "/components", "expected an array of components");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& c = (*it)[i];
            std::string cp = pointer + "/components/" + std::to_string(i);
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                Fail(cp, "a component is an object with a \"type\" text");
            for (auto k = c.begin(); k != c.end(); ++k)
                if (k.key() != "type" && k.key() != "id" && k.key() != "enabled" && k.key() != "fields")
                    Fail(cp + "/" + k.key(), "unknown key '" + k.key() + "'");
            std::string type = c["type"].get<std::string>();
            auto component = TypeRegistry::CreateComponent(type);
            if (!component) Fail(cp + "/type", "there is no component type named '" + type + "'");
            if (dynamic_cast<Transform*>(component.get()))
                Fail(cp + "/type", "a transform is given under \"transform\", not as a component");
            Component& added = object.AddComponent(std::move(component));
            if (auto e = c.find("enabled"); e != c.end()) {
                if (!e->is_boolean()) Fail(cp + "/enabled", "expected true or false");
                added.SetEnabled(e->get<bool>());
            }
            AddId(c, cp, added);
            if (auto f = c.find("fields"); f != c.end()) pending_.push_back({Ref<Object>(&added), &*f, cp + "/fields"});
        }
    }
}

GameObject& ObjectBuilder::Build(const json& node, const std::string& pointer, Transform* parent) {
    if (!node.is_object()) Fail(pointer, "an object description is a JSON object");
    if (node.contains("prefab")) return BuildPrefabInstance(node, pointer, parent);
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Allowed(kObjectKeys, it.key())) Fail(pointer + "/" + it.key(), "unknown key '" + it.key() + "'");

    std::unique_ptr<Transform> transform;
    if (auto t = node.find("transform"); t != node.end() && t->is_object() && t->contains("type")) {
        const auto& type = (*t)["type"];
        if (!type.is_string()) Fail(pointer + "/transform/type", "a transform type is a text");
        auto made = TypeRegistry::CreateComponent(type.get<std::string>());
        auto* asTransform = dynamic_cast<Transform*>(made.get());
        if (!asTransform) Fail(pointer + "/transform/type", "'" + type.get<std::string>() + "' is not a registered transform type");
        made.release();
        transform.reset(asTransform);
    }
    GameObject& object = GameObject::Create("GameObject", nullptr, std::move(transform));
    if (parent) {
        object.GetTransform().SetParent(parent, false);
    } else {
        roots_.emplace_back(&object);
    }
    ReadCommon(object, node, pointer);

    BuildComponents(object, node, pointer);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Fail(pointer + "/children", "expected an array of objects");
        for (std::size_t i = 0; i < it->size(); ++i)
            Build((*it)[i], pointer + "/children/" + std::to_string(i), &object.GetTransform());
    }
    return object;
}

GameObject& ObjectBuilder::BuildPrefabInstance(const json& node, const std::string& pointer, Transform* parent) {
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Allowed(kPrefabKeys, it.key())) Fail(pointer + "/" + it.key(), "unknown key '" + it.key() + "'");
    if (!node["prefab"].is_string()) Fail(pointer + "/prefab", "a prefab is named by its project path");
    std::string path = node["prefab"].get<std::string>();
    GameObject* prefab = nullptr;
    try {
        prefab = &Assets::LoadPrefab(path);
    } catch (const DataError& e) {
        Fail(pointer + "/prefab", std::string("the prefab could not be loaded: ") + e.what());
    }
    std::map<ObjectId, Object*> remap;
    GameObject& object = CloneTree(*prefab, remap);
    if (parent) {
        object.GetTransform().SetParent(parent, false);
    } else {
        roots_.emplace_back(&object);
    }
    ReadCommon(object, node, pointer);

    if (auto it = node.find("overrides"); it != node.end()) {
        if (!it->is_array()) Fail(pointer + "/overrides", "expected an array of overrides");
        for (std::size_t i = 0; i < it->size(); ++i) {
            const json& o = (*it)[i];
            std::string op = pointer + "/overrides/" + std::to_string(i);
            if (!o.is_object()) Fail(op, "an override is an object");
            Transform* target = &object.GetTransform();
            if (auto p = o.find("path"); p != o.end() && p->is_string() && !p->get<std::string>().empty()) {
                target = object.GetTransform().Find(p->get<std::string>());
                if (!target) Fail(op + "/path", "the prefab has no child '" + p->get<std::string>() + "'");
            }
            for (auto k = o.begin(); k != o.end(); ++k) {
                const std::string& key = k.key();
                if (key == "path" || key == "component") continue;
                if (key == "active") {
                    if (!k->is_boolean()) Fail(op + "/active", "expected true or false");
                    target->GetGameObject().SetActive(k->get<bool>());
                } else if (key == "transform") {
                    pending_.push_back({Ref<Object>(target), &*k, op + "/transform"});
                } else if (key == "fields") {
                    if (!o.contains("component") || !o["component"].is_string())
                        Fail(op, "field overrides name their \"component\" type");
                    std::string type = o["component"].get<std::string>();
                    Component* found = nullptr;
                    for (auto& c : target->GetGameObject().Components())
                        if (c->TypeName() == type) { found = c.get(); break; }
                    if (!found) Fail(op + "/component", "the object has no component '" + type + "'");
                    pending_.push_back({Ref<Object>(found), &*k, op + "/fields"});
                } else {
                    Fail(op + "/" + key, "unknown key '" + key + "'");
                }
            }
        }
    }
    BuildComponents(object, node, pointer);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Fail(pointer + "/children", "expected an array of objects");
        for (std::size_t i = 0; i < it->size(); ++i)
            Build((*it)[i], pointer + "/children/" + std::to_string(i), &object.GetTransform());
    }
    return object;
}

void ObjectBuilder::ApplyFields() {
    for (auto& p : pending_) {
        Object* target = p.target.Get();
        if (!target) continue;
        std::vector<std::string> skip;
        if (dynamic_cast<Transform*>(target)) skip.push_back("type");
        ReadFields(*target, *p.fields, file_, p.pointer, this, skip);
    }
    pending_.clear();
}

Object* ObjectBuilder::Resolve(const json& value, const RefField& field,
                               const std::function<void(const std::string&)>& fail) {
    if (!value.is_object() || value.size() != 1) fail("a reference is null, {\"ref\": id} or {\"asset\": path}");
    if (auto a = value.find("asset"); a != value.end()) {
        if (!a->is_string()) fail("an asset is named by its project path");
        Object* asset = nullptr;
        try {
            asset = &Assets::LoadObject(a->get<std::string>());
        } catch (const DataError& e) {
            fail(std::string("the asset could not be loaded: ") + e.what());
        }
        // A prefab named by a field of a component type gives its root's first
        // component of that type, as a reference to an object in the file does.
        if (auto* prefab = dynamic_cast<GameObject*>(asset); prefab && !field.Accepts(prefab)) {
            if (field.Accepts(&prefab->GetTransform())) return &prefab->GetTransform();
            for (auto& c : prefab->Components())
                if (field.Accepts(c.get())) return c.get();
            fail("the prefab '" + a->get<std::string>() + "' has no component on its root that this field can hold");
        }
        return asset;
    }
    auto r = value.find("ref");
    if (r == value.end() || !r->is_string()) fail("a reference is null, {\"ref\": id} or {\"asset\": path}");
    std::string text = r->get<std::string>();
    auto slash = text.find('/');
    std::string id = text.substr(0, slash);
    auto it = ids_.find(id);
    if (it == ids_.end()) fail("no object or component in this file has the id '" + id + "'");
    Object* object = it->second;
    if (slash != std::string::npos) {
        auto* go = dynamic_cast<GameObject*>(object);
        Transform* child = go ? go->GetTransform().Find(text.substr(slash + 1)) : nullptr;
        if (!child) fail("'" + id + "' has no child '" + text.substr(slash + 1) + "'");
        object = &child->GetGameObject();
    }
    if (field.Accepts(object)) return object;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (field.Accepts(&go->GetTransform())) return &go->GetTransform();
        for (auto& c : go->Components())
            if (field.Accepts(c.get())) return c.get();
        fail("'" + text + "' has no component that this field can hold");
    }
    if (auto* c = dynamic_cast<Component*>(object); c && field.Accepts(&c->GetGameObject())) return &c->GetGameObject();
    return object;
}

void CopyFields(Object& from, Object& to, const std::map<ObjectId, Object*>& remap) {
    // The quick way first: field by field in visiting order. Should `to` visit
    // other fields than `from` did, the copy goes by name through JSON.
    if (CopyFieldsInOrder(from, to, remap)) return;
    JsonFieldWriter writer;
    Reflected(from, writer);
    json fields = writer.Result();
    RemapResolver resolver(remap);
    JsonFieldReader reader(fields, "(copy of " + std::string(from.TypeName()) + ")", "", &resolver);
    Reflected(to, reader);
}

namespace {

GameObject& CloneStructure(const GameObject& original, Transform* parent, std::map<ObjectId, Object*>& remap,
                           std::vector<std::pair<Object*, Object*>>& pairs) {
    std::unique_ptr<Transform> transform;
    const Transform& srcTransform = original.GetTransform();
    if (srcTransform.TypeName() != Transform::kTypeName) {
        auto made = TypeRegistry::CreateComponent(srcTransform.TypeName());
        auto* t = dynamic_cast<Transform*>(made.get());
        if (!t) throw NotSupportedError("Cannot clone '" + original.Name() + "': its transform type '" +
                                        std::string(srcTransform.TypeName()) + "' is not registered.");
        made.release();
        transform.reset(t);
    }
    GameObject& clone = GameObject::Create(original.Name(), nullptr, std::move(transform));
    Ref<GameObject> guard(&clone);
    try {
        clone.SetLayer(original.Layer());
        clone.SetActive(original.ActiveSelf());
        if (parent) clone.GetTransform().SetParent(parent, false);
        remap[original.Id()] = &clone;
        remap[srcTransform.Id()] = &clone.GetTransform();
        pairs.emplace_back(const_cast<Transform*>(&srcTransform), &clone.GetTransform());
        for (const auto& c : original.Components()) {
            if (c->IsDestroyPending()) continue;
            auto made = TypeRegistry::CreateComponent(c->TypeName());
            if (!made)
                throw NotSupportedError("Cannot clone '" + original.Name() + "': its component type '" +
                                        std::string(c->TypeName()) + "' is not registered.");
            bool enabled = c->Enabled();
            Component& added = clone.AddComponent(std::move(made));
            added.SetEnabled(enabled);
            remap[c->Id()] = &added;
            pairs.emplace_back(c.get(), &added);
        }
        for (Transform* child : srcTransform.Children())
            CloneStructure(child->GetGameObject(), &clone.GetTransform(), remap, pairs);
    } catch (...) {
        if (!parent && guard) DestroyImmediate(guard.Get());
        throw;
    }
    return clone;
}

}  // namespace

GameObject& CloneTree(const GameObject& original, std::map<ObjectId, Object*>& remap) {
    std::vector<std::pair<Object*, Object*>> pairs;
    GameObject& root = CloneStructure(original, nullptr, remap, pairs);
    Ref<GameObject> guard(&root);
    try {
        for (auto& [from, to] : pairs) CopyFields(*from, *to, remap);
    } catch (...) {
        DestroyImmediate(guard.Get());
        throw;
    }
    return root;
}

}  // namespace engine
