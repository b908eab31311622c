#pragma once
// Asset: an engine object that lives outside every scene and is loaded from a
// file once per run (settings assets, meshes, materials, clips). Settings
// assets are typed records: they declare their fields with Reflect and their
// type name with DEFLECT_TYPE, and are registered with TypeRegistry.

#include <string>

#include "engine/core/field_visitor.h"
#include "engine/core/object.h"

namespace engine {

class Asset : public Object {
public:
    // The project path it was loaded from; empty for an asset made in code.
    const std::string& AssetPath() const noexcept { return assetPath_; }
    virtual void Reflect(FieldVisitor& /*visitor*/) {}

protected:
    Asset() = default;

private:
    friend class Assets;
    std::string assetPath_;
};

// A settings asset: a typed record of tuning or content.
class SettingsAsset : public Asset {};

}  // namespace engine
