#include "engine/platform/engine_types.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/wav_file.h"
#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/json_fields.h"
#include "engine/data/object_builder.h"
#include "engine/data/project.h"
#include "engine/data/type_registry.h"
#include "engine/haptics/haptic_settings.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/physics/physics_module.h"
#include "engine/platform/vertex_lists.h"
#include "engine/spline/spline_types.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/gradient.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/pointer_event_trigger.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/ui_assets.h"

namespace engine {
namespace {

using nlohmann::json;

json ParseFile(const std::string& path) {
    try {
        return json::parse(Project::ReadText(path));
    } catch (const json::parse_error& e) {
        throw DataError(path, "", std::string("not valid JSON: ") + e.what());
    }
}

// *.material: {"color": [r, g, b, a], "lit": true, "floats": [{"name": "_Metallic", "value": 0.2}], ...}
std::unique_ptr<Object> LoadMaterial(const std::string& path) {
    json root = ParseFile(path);
    auto material = std::make_unique<Material>();
    ObjectBuilder resolver(path);
    JsonFieldReader reader(root, path, "", &resolver);
    material->Reflect(reader);
    reader.CheckAllKeysUsed();
    return material;
}

float Number(const json& root, const char* key, float fallback, const std::string& path) {
    auto it = root.find(key);
    if (it == root.end()) return fallback;
    if (!it->is_number()) throw DataError(path, std::string("/") + key, "expected a number");
    return it->get<float>();
}

glm::vec3 Vector(const json& root, const char* key, glm::vec3 fallback, const std::string& path) {
    auto it = root.find(key);
    if (it == root.end()) return fallback;
    if (!it->is_array() || it->size() != 3) throw DataError(path, std::string("/") + key, "expected [x, y, z]");
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

// The list of points under `key`: [[x, y, z], ...].
std::vector<glm::vec3> Points(const json& root, const char* key, const std::string& path) {
    auto it = root.find(key);
    if (it == root.end() || !it->is_array()) throw DataError(path, std::string("/") + key, "expected [[x, y, z], ...]");
    std::vector<glm::vec3> points;
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& p = (*it)[i];
        if (!p.is_array() || p.size() != 3 || !p[0].is_number() || !p[1].is_number() || !p[2].is_number())
            throw DataError(path, std::string("/") + key + "/" + std::to_string(i), "expected [x, y, z]");
        points.push_back({p[0].get<float>(), p[1].get<float>(), p[2].get<float>()});
    }
    return points;
}

// The numbers under `key` as floats, `per` to an entry: [a, b, c, ...] (empty when absent).
std::vector<float> Numbers(const json& root, const char* key, std::size_t per, const std::string& path) {
    auto it = root.find(key);
    if (it == root.end()) return {};
    if (!it->is_array() || it->size() % per != 0)
        throw DataError(path, std::string("/") + key, "expected a flat list of numbers, " + std::to_string(per) + " to an entry");
    std::vector<float> out;
    out.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_number()) throw DataError(path, std::string("/") + key + "/" + std::to_string(i), "expected a number");
        out.push_back((*it)[i].get<float>());
    }
    return out;
}

// A mesh given vertex by vertex (tools/make_meshes.py writes them). Normals
// left out are made smooth: each vertex takes the area-weighted mean of the
// faces that share it, so a tool shares a vertex where a surface is smooth and
// repeats it where there is an edge. The lists are checked (see ReadMeshData)
// before they come here.
MeshData BuildMeshData(const std::vector<float>& p, const std::vector<float>& n, const std::vector<float>& uv,
                       const std::vector<float>& c, const std::vector<std::uint32_t>& indices) {
    const std::size_t count = p.size() / 3;
    MeshData data;
    ReserveMeshData(data, count, indices.size());
    data.indices = indices;
    for (std::size_t i = 0; i < count; ++i) {
        data.positions.push_back({p[3 * i], p[3 * i + 1], p[3 * i + 2]});
        if (!n.empty()) data.normals.push_back({n[3 * i], n[3 * i + 1], n[3 * i + 2]});
        if (!uv.empty()) data.uvs.push_back({uv[2 * i], uv[2 * i + 1]});
        if (!c.empty()) data.colors.push_back({c[4 * i], c[4 * i + 1], c[4 * i + 2], c[4 * i + 3]});
    }
    if (n.empty()) {
        data.normals.assign(count, glm::vec3(0.0f));
        for (std::size_t t = 0; t < data.indices.size(); t += 3) {
            const std::uint32_t a = data.indices[t], b = data.indices[t + 1], d = data.indices[t + 2];
            const glm::vec3 face = glm::cross(data.positions[b] - data.positions[a], data.positions[d] - data.positions[a]);
            data.normals[a] += face;
            data.normals[b] += face;
            data.normals[d] += face;
        }
        for (glm::vec3& normal : data.normals) {
            const float length = glm::length(normal);
            normal = length > 0.0f ? normal / length : glm::vec3(0.0f, 1.0f, 0.0f);
        }
    }
    return data;
}

MeshData ReadMeshData(const json& root, const std::string& path) {
    const std::vector<float> p = Numbers(root, "positions", 3, path);
    const std::vector<float> n = Numbers(root, "normals", 3, path);
    const std::vector<float> uv = Numbers(root, "uvs", 2, path);
    const std::vector<float> c = Numbers(root, "colors", 4, path);
    const std::size_t count = p.size() / 3;
    if (count == 0) throw DataError(path, "/positions", "a mesh needs at least one vertex");
    if (!n.empty() && n.size() / 3 != count) throw DataError(path, "/normals", "one normal for each position, or none");
    if (!uv.empty() && uv.size() / 2 != count) throw DataError(path, "/uvs", "one uv for each position, or none");
    if (!c.empty() && c.size() / 4 != count) throw DataError(path, "/colors", "one colour for each position, or none");
    auto it = root.find("indices");
    if (it == root.end() || !it->is_array() || it->empty() || it->size() % 3 != 0)
        throw DataError(path, "/indices", "expected triangles: a list of vertex indices, three to a triangle");
    std::vector<std::uint32_t> indices;
    indices.reserve(it->size());
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& v = (*it)[i];
        if (!v.is_number_unsigned() || v.get<std::uint64_t>() >= count)
            throw DataError(path, "/indices/" + std::to_string(i), "expected a vertex index below " + std::to_string(count));
        indices.push_back(static_cast<std::uint32_t>(v.get<std::uint64_t>()));
    }
    return BuildMeshData(p, n, uv, c, indices);
}

// The plain vertex-by-vertex form read without a JSON document, when it is
// well formed and sound; false sends the file through ReadMeshData, which
// names any fault (both make the same mesh of the same file).
bool ReadPlainVertexMesh(std::string_view text, MeshData& data) {
    VertexLists lists;
    if (!ReadVertexLists(text, lists)) return false;
    const std::size_t count = lists.positions.size() / 3;
    if (count == 0 || lists.positions.size() % 3 != 0 || lists.normals.size() % 3 != 0 || lists.uvs.size() % 2 != 0 ||
        lists.colors.size() % 4 != 0)
        return false;
    if ((!lists.normals.empty() && lists.normals.size() / 3 != count) || (!lists.uvs.empty() && lists.uvs.size() / 2 != count) ||
        (!lists.colors.empty() && lists.colors.size() / 4 != count))
        return false;
    if (!lists.hasIndices || lists.indices.empty() || lists.indices.size() % 3 != 0) return false;
    std::vector<std::uint32_t> indices;
    indices.reserve(lists.indices.size());
    for (const std::uint64_t index : lists.indices) {
        if (index >= count) return false;
        indices.push_back(static_cast<std::uint32_t>(index));
    }
    data = BuildMeshData(lists.positions, lists.normals, lists.uvs, lists.colors, indices);
    return true;
}

// *.mesh: {"shape": "box", "size": [1, 1, 1]} | {"shape": "sphere", "radius": 0.5}
//         | {"shape": "cylinder", "radius": 0.5, "height": 1} | {"shape": "quad", "size": [1, 1, 0]}
//         | {"shape": "tube", "points": [[x, y, z], ...], "radius": 0.5, "segments": 8}
//         | {"shape": "blob", "radius": 1, "alpha": 0.35} (a soft round shadow)
//         | {"shape": "vertices", "positions": [x, y, z, ...], "indices": [...],
//            and optionally "normals": [x, y, z, ...], "uvs": [u, v, ...], "colors": [r, g, b, a, ...]}
std::unique_ptr<Object> LoadMesh(const std::string& path) {
    const std::string text = Project::ReadText(path);
    MeshData fast;
    if (ReadPlainVertexMesh(text, fast)) return std::make_unique<Mesh>("vertices", std::move(fast));
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        throw DataError(path, "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object() || !root.contains("shape") || !root["shape"].is_string())
        throw DataError(path, "/shape", "a mesh file names its \"shape\": box, sphere, cylinder, quad, tube, blob or vertices");
    std::string shape = root["shape"].get<std::string>();
    MeshData data;
    if (shape == "box") {
        data = MeshBuilder::Box(Vector(root, "size", glm::vec3(1), path));
    } else if (shape == "sphere") {
        data = MeshBuilder::Sphere(Number(root, "radius", 0.5f, path));
    } else if (shape == "cylinder") {
        data = MeshBuilder::Cylinder(Number(root, "radius", 0.5f, path), Number(root, "height", 1.0f, path));
    } else if (shape == "quad") {
        glm::vec3 size = Vector(root, "size", glm::vec3(1, 1, 0), path);
        data = MeshBuilder::Quad({size.x, size.y});
    } else if (shape == "tube") {
        const int segments = static_cast<int>(Number(root, "segments", 8.0f, path));
        data = MeshBuilder::Tube(Points(root, "points", path), Number(root, "radius", 0.5f, path), std::max(segments, 3));
    } else if (shape == "vertices") {
        data = ReadMeshData(root, path);
    } else if (shape == "blob") {
        data = MeshBuilder::Blob(Number(root, "radius", 1.0f, path), Number(root, "alpha", 0.35f, path));
    } else {
        throw DataError(path, "/shape", "unknown shape '" + shape + "'");
    }
    return std::make_unique<Mesh>(shape, std::move(data));
}

}  // namespace

void RegisterEngineTypes() {
    RegisterSplineTypes();
    TypeRegistry::RegisterComponent<Camera>();
    TypeRegistry::RegisterComponent<Light>();
    TypeRegistry::RegisterComponent<MeshRenderer>();
    TypeRegistry::RegisterComponent<ParticleSystem>();
    TypeRegistry::RegisterComponent<TrailRenderer>();
    TypeRegistry::RegisterComponent<AudioSource>();
    TypeRegistry::RegisterComponent<AudioListener>();
    RegisterPhysicsTypes();
    TypeRegistry::RegisterComponent<RectTransform>();
    TypeRegistry::RegisterComponent<Canvas>();
    TypeRegistry::RegisterComponent<CanvasGroup>();
    TypeRegistry::RegisterComponent<Image>();
    TypeRegistry::RegisterComponent<RawImage>();
    TypeRegistry::RegisterComponent<Text>();
    TypeRegistry::RegisterComponent<Button>();
    TypeRegistry::RegisterComponent<Toggle>();
    TypeRegistry::RegisterComponent<Slider>();
    TypeRegistry::RegisterComponent<HorizontalLayoutGroup>();
    TypeRegistry::RegisterComponent<LayoutElement>();
    TypeRegistry::RegisterComponent<Gradient>();
    TypeRegistry::RegisterComponent<PointerEventTrigger>();
    TypeRegistry::RegisterComponent<RectMask>();
    TypeRegistry::RegisterComponent<SafeArea>();
    RegisterUiAssets();
    RegisterAudioAssets();
    TypeRegistry::RegisterAsset<HapticSettings>();
    Assets::RegisterLoader(".material", LoadMaterial);
    Assets::RegisterLoader(".mesh", LoadMesh);
}

}  // namespace engine
