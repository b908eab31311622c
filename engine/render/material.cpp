#include "engine/render/material.h"

#include <algorithm>

#include <vector>

#include "engine/base/errors.h"
#include "engine/core/owned_assets.h"

namespace engine {
namespace {

// One float property as a material file lists it.
struct FloatEntry {
    std::string name;
    float value = 0.0f;
    void Reflect(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("value", value);
    }
};

}  // namespace

Material::Material(std::string name) : Object(std::move(name)) { floats_.emplace(kMetallic, 0.0f); }

std::unique_ptr<Material> Material::Clone(std::string name) const {
    auto copy = std::make_unique<Material>(name.empty() ? Name() : std::move(name));
    copy->CopyValuesFrom(*this);
    return copy;
}

void Material::CopyValuesFrom(const Material& source) {
    if (&source == this) return;
    color_ = source.color_;
    const bool sameKeys = std::equal(floats_.begin(), floats_.end(), source.floats_.begin(), source.floats_.end(),
                                     [](const auto& a, const auto& b) { return a.first == b.first; });
    if (sameKeys) {
        auto from = source.floats_.begin();
        for (auto& entry : floats_) entry.second = (from++)->second;
    } else {
        floats_ = source.floats_;
    }
    mainTexture_ = source.mainTexture_;
    lit_ = source.lit_;
    blend_ = source.blend_;
}

Material& Material::CreateCopy(const Material& source) { return OwnedAssets::Adopt(source.Clone()); }

float Material::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    if (it == floats_.end())
        throw KeyNotFoundError("Material '" + Name() + "' has no float property '" + std::string(name) +
                               "'; set it first or check the name.");
    return it->second;
}

void Material::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

bool Material::HasProperty(std::string_view name) const {
    return floats_.find(name) != floats_.end();
}

void Material::Reflect(FieldVisitor& v) {
    v.Field("color", color_);
    v.Field("lit", lit_);
    v.Field("blend", blend_);
    v.Field("mainTexture", mainTexture_);
    std::vector<FloatEntry> entries;
    for (const auto& [name, value] : floats_) entries.push_back(FloatEntry{name, value});
    v.Field("floats", entries);
    // A reading visitor has replaced the list: take it back (the metallic value stays defined).
    floats_.clear();
    floats_.emplace(kMetallic, 0.0f);
    for (const auto& e : entries) SetFloat(e.name, e.value);
}

}  // namespace engine
