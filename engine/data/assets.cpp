#include "engine/data/assets.h"

#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/base/log.h"
#include "engine/core/engine.h"
#include "engine/core/objects.h"
#include "engine/data/content_check.h"
#include "engine/data/json_fields.h"
#include "engine/data/json_skim.h"
#include "engine/data/object_builder.h"
#include "engine/data/project.h"
#include "engine/data/resources.h"
#include "engine/data/type_registry.h"

namespace engine {
namespace {

using nlohmann::json;

using Loader = std::function<std::unique_ptr<Object>(const std::string&)>;

std::map<std::string, Loader, std::less<>>& Loaders() {
    static std::map<std::string, Loader, std::less<>> loaders;
    return loaders;
}

bool EndsWith(std::string_view s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// The assets of one engine.
class AssetCache final : public EngineService {
public:
    explicit AssetCache(Engine&) {}
    ~AssetCache() override {
        // Prefab templates belong to the engine's object store; destroy them while it exists.
        for (auto& [path, ref] : prefabs)
            if (auto* p = ref.Get()) DestroyImmediate(p);
    }

    std::map<std::string, std::unique_ptr<Object>, std::less<>> assets;
    std::map<std::string, Ref<GameObject>, std::less<>> prefabs;
    std::set<std::string, std::less<>> loading;  // to catch prefabs that contain themselves
};

AssetCache& Cache() { return Engine::Current().Service<AssetCache>(); }

json Parse(const std::string& path) {
    std::string text = Project::ReadText(path);
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        throw DataError(path, "", std::string("not valid JSON: ") + e.what());
    }
}

// A vouched-for settings file whose type reads a list lazily: its other
// fields read as always, the list left to the asset; nullptr when the file
// has no such list or is not in the form a skim follows (it is then read whole).
// The type a settings file names first ({"type": "Name", ...}), or empty.
std::string_view LeadingType(std::string_view text) {
    std::size_t at = 0;
    const auto space = [&] {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\n' || text[at] == '\r' || text[at] == '\t')) ++at;
    };
    const auto take = [&](std::string_view word) {
        space();
        if (text.substr(at, word.size()) != word) return false;
        at += word.size();
        return true;
    };
    if (!take("{") || !take("\"type\"") || !take(":") || !take("\"")) return {};
    const std::size_t end = text.find('"', at);
    if (end == std::string_view::npos) return {};
    const std::string_view name = text.substr(at, end - at);
    return name.find('\\') == std::string_view::npos ? name : std::string_view();
}

std::unique_ptr<Object> LoadWithLazyList(const std::string& path, const std::shared_ptr<const std::string>& text) {
    const std::string_view typeName = LeadingType(*text);
    if (typeName.empty()) return nullptr;
    auto asset = TypeRegistry::CreateAsset(std::string(typeName));
    auto* settings = dynamic_cast<SettingsAsset*>(asset.get());
    if (!settings || settings->LazyList().empty()) return nullptr;
    // One pass over the file: into "fields", and into the list's elements.
    LazyListSource source{text, {}, path, "/fields/" + std::string(settings->LazyList())};
    std::vector<JsonMember> members, fieldMembers;
    const JsonSkimInto intoList{settings->LazyList(), nullptr, nullptr, &source.elements};
    const JsonSkimInto intoFields{"fields", &fieldMembers, &intoList, nullptr};
    if (!SkimObject(*text, JsonSpan{0, text->size()}, members, &intoFields) || members.size() != 2) return nullptr;
    const JsonMember* fields = nullptr;
    for (const JsonMember& member : members)
        if (member.key == "fields") fields = &member;
    const JsonMember* list = nullptr;
    for (const JsonMember& member : fieldMembers)
        if (member.key == settings->LazyList()) list = &member;
    if (!fields || !list || (*text)[list->value.begin] != '[') return nullptr;
    // The fields with the list left empty: what is read now.
    std::string rest;
    rest.reserve(fields->value.end - fields->value.begin - (list->value.end - list->value.begin) + 2);
    rest.append(*text, fields->value.begin, list->value.begin - fields->value.begin);
    rest += "[]";
    rest.append(*text, list->value.end, fields->value.end - list->value.end);
    json root;
    try {
        root = json::parse(rest);
    } catch (const json::parse_error&) {
        return nullptr;
    }
    ObjectBuilder resolver(path);
    JsonFieldReader reader(root, path, "/fields", &resolver);
    asset->Reflect(reader);
    reader.CheckAllKeysUsed();
    settings->TakeLazyList(std::move(source));
    return asset;
}

std::unique_ptr<Object> LoadSettingsAsset(const std::string& path) {
    auto text = std::make_shared<const std::string>(Project::ReadText(path));
    if (ContentCheck::Vouches(path, *text))
        if (auto asset = LoadWithLazyList(path, text)) return asset;
    json root;
    try {
        root = json::parse(*text);
    } catch (const json::parse_error& e) {
        throw DataError(path, "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object()) throw DataError(path, "", "a settings asset is a JSON object");
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "type" && it.key() != "fields")
            throw DataError(path, "/" + it.key(), "unknown key '" + it.key() + "'");
    if (!root.contains("type") || !root["type"].is_string())
        throw DataError(path, "/type", "a settings asset names its \"type\"");
    std::string type = root["type"].get<std::string>();
    auto asset = TypeRegistry::CreateAsset(type);
    if (!asset) throw DataError(path, "/type", "there is no asset type named '" + type + "'");
    if (root.contains("fields")) {
        ObjectBuilder resolver(path);  // resolves {"asset": ...}; a settings file has no ids
        JsonFieldReader reader(root["fields"], path, "/fields", &resolver);
        asset->Reflect(reader);
        reader.CheckAllKeysUsed();
    }
    if (const auto* settings = dynamic_cast<const SettingsAsset*>(asset.get())) {
        std::vector<FieldFault> faults;
        settings->CheckValues(faults);
        if (!faults.empty()) {
            std::string reason = faults.front().reason;
            for (std::size_t i = 1; i < faults.size(); ++i)
                reason += "; and /fields" + faults[i].pointer + ": " + faults[i].reason;
            throw DataError(path, "/fields" + faults.front().pointer, reason);
        }
    }
    return asset;
}

}  // namespace

Object& Assets::LoadObject(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.assets.find(path); it != cache.assets.end()) return *it->second;
    if (EndsWith(path, ".prefab")) return LoadPrefab(path);
    std::string p(path);
    std::unique_ptr<Object> asset;
    if (EndsWith(p, ".asset")) {
        asset = LoadSettingsAsset(p);
    } else {
        auto dot = p.find_last_of('.');
        auto loader = dot == std::string::npos ? Loaders().end() : Loaders().find(p.substr(dot));
        if (loader == Loaders().end()) throw DataError(p, "", "no loader knows this kind of file");
        asset = loader->second(p);
        if (!asset) throw DataError(p, "", "the loader made nothing of it");
    }
    if (auto* a = dynamic_cast<Asset*>(asset.get())) a->assetPath_ = p;
    if (asset->Name().empty()) {
        auto slash = p.find_last_of('/');
        auto file = p.substr(slash == std::string::npos ? 0 : slash + 1);
        asset->SetName(file.substr(0, file.find_last_of('.')));
    }
    Object& ref = *asset;
    cache.assets.emplace(p, std::move(asset));
    return ref;
}

GameObject& Assets::LoadPrefab(std::string_view path) {
    auto& cache = Cache();
    if (auto it = cache.prefabs.find(path); it != cache.prefabs.end()) {
        if (auto* p = it->second.Get()) return *p;
        cache.prefabs.erase(it);
    }
    std::string p(path);
    if (!cache.loading.insert(p).second) throw DataError(p, "", "the prefab contains itself");
    struct Unmark {
        AssetCache& c;
        std::string p;
        ~Unmark() { c.loading.erase(p); }
    } unmark{cache, p};

    json root = Parse(p);
    ObjectBuilder builder(p);
    GameObject& object = builder.Build(root, "", nullptr);
    builder.ApplyFields();
    builder.Release();
    cache.prefabs.emplace(p, Ref<GameObject>(&object));
    return object;
}

Object& Assets::Add(std::string path, std::unique_ptr<Object> asset) {
    auto& cache = Cache();
    if (!asset) throw MissingArgumentError("asset", "Assets::Add needs an asset.");
    if (cache.assets.count(path) || cache.prefabs.count(path))
        throw NotSupportedError("An asset is already loaded under '" + path + "'.");
    if (auto* a = dynamic_cast<Asset*>(asset.get())) a->assetPath_ = path;
    Object& ref = *asset;
    cache.assets.emplace(std::move(path), std::move(asset));
    return ref;
}

void Assets::RegisterLoader(std::string extension, Loader loader) {
    Loaders()[std::move(extension)] = std::move(loader);
}

bool Assets::CanLoad(std::string_view path) {
    if (EndsWith(path, ".asset") || EndsWith(path, ".prefab")) return true;
    auto dot = path.find_last_of('.');
    return dot != std::string_view::npos && Loaders().find(path.substr(dot)) != Loaders().end();
}

bool Assets::IsLoaded(std::string_view path) {
    auto& cache = Cache();
    return cache.assets.find(path) != cache.assets.end() || cache.prefabs.find(path) != cache.prefabs.end();
}

std::vector<Object*> Resources::LoadAllObjects(std::string_view path) {
    std::string folder(kRoot);
    if (!path.empty()) folder += "/" + std::string(path);
    std::vector<Object*> out;
    for (const std::string& file : Project::ListFiles(folder, ".asset")) {
        try {
            out.push_back(&Assets::LoadObject(file));
        } catch (const DataError& e) {
            Log::Error(std::string("A settings asset was skipped: ") + e.what());
        }
    }
    return out;
}

}  // namespace engine
