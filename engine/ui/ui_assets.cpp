#include "engine/ui/ui_assets.h"

#include <cstring>

#include <nlohmann/json.hpp>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb_image.h>

#include "engine/data/assets.h"
#include "engine/data/data_error.h"
#include "engine/data/project.h"
#include "engine/ui/font.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

using nlohmann::json;

std::unique_ptr<Object> LoadFont(const std::string& path) {
    try {
        return std::make_unique<Font>(path, Project::ReadText(path));
    } catch (const DataError&) {
        throw;
    } catch (const std::exception& e) {
        throw DataError(path, "", e.what());
    }
}

std::unique_ptr<Object> LoadPng(const std::string& path) { return DecodePng(path, Project::ReadText(path)); }

glm::vec4 ReadVec4(const json& root, const char* key, const std::string& path) {
    const json& v = root.at(key);
    if (!v.is_array() || v.size() != 4)
        throw DataError(path, std::string("/") + key, "expected four numbers");
    for (const json& n : v)
        if (!n.is_number()) throw DataError(path, std::string("/") + key, "expected four numbers");
    return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v[3].get<float>()};
}

std::unique_ptr<Object> LoadSprite(const std::string& path) {
    json root;
    try {
        root = json::parse(Project::ReadText(path));
    } catch (const json::parse_error& e) {
        throw DataError(path, "", std::string("not valid JSON: ") + e.what());
    }
    if (!root.is_object() || !root.contains("texture") || !root["texture"].is_string())
        throw DataError(path, "/texture", "a sprite names its texture: {\"texture\": \"assets/....png\"}");
    std::string texturePath = root["texture"].get<std::string>();
    Texture* texture = nullptr;
    try {
        texture = dynamic_cast<Texture*>(&Assets::LoadObject(texturePath));
    } catch (const std::exception& e) {
        throw DataError(path, "/texture", std::string("the texture could not be loaded: ") + e.what());
    }
    if (!texture) throw DataError(path, "/texture", "'" + texturePath + "' is not a texture");
    std::unique_ptr<Sprite> sprite;
    if (root.contains("rect")) {
        glm::vec4 r = ReadVec4(root, "rect", path);
        if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > texture->Width() || r.y + r.w > texture->Height())
            throw DataError(path, "/rect", "the rectangle must lie inside the texture");
        sprite = std::make_unique<Sprite>(path, Ref<Texture>(texture), Rect{r.x, r.y, r.z, r.w});
    } else {
        sprite = std::make_unique<Sprite>(path, Ref<Texture>(texture));
    }
    if (root.contains("border")) sprite->SetBorder(ReadVec4(root, "border", path));
    return sprite;
}

}  // namespace

std::unique_ptr<ImageTexture> DecodePng(const std::string& path, const std::string& bytes) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                          &w, &h, &channels, 4);
    if (!data) throw DataError(path, "", std::string("not a PNG image that can be read: ") + stbi_failure_reason());
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    for (int y = 0; y < h; ++y) std::memcpy(&pixels[(h - 1 - y) * row], data + y * row, row);
    stbi_image_free(data);
    auto texture = std::make_unique<ImageTexture>(path, w, h);
    texture->SetPixels(std::move(pixels));
    return texture;
}

void RegisterUiAssets() {
    Assets::RegisterLoader(".ttf", LoadFont);
    Assets::RegisterLoader(".png", LoadPng);
    Assets::RegisterLoader(".sprite", LoadSprite);
}

}  // namespace engine
