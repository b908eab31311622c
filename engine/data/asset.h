#pragma once
// Asset: an engine object that lives outside every scene and is loaded from a
// file once per run (settings assets, meshes, materials, clips). Settings
// assets are typed records: they declare their fields with Reflect and their
// type name with DEFLECT_TYPE, and are registered with TypeRegistry.

#include <string>
#include <vector>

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

// One field of a settings asset holding a value the game cannot play with.
struct FieldFault {
    std::string pointer;  // the field under the asset's "fields": "/BallSettings/BlockLayer"
    std::string reason;   // what is wrong and what the field must hold
};

// A settings asset: a typed record of tuning or content.
class SettingsAsset : public Asset {
public:
    // Values the game cannot play with: out of range, or an empty list or
    // layer that the game needs. Called once the file is read; any fault
    // refuses the file as a malformed one is, with a DataError naming the file
    // and the field, so the start-up content check reports it. No check by default.
    virtual void CheckValues(std::vector<FieldFault>& faults) const { (void)faults; }
};

}  // namespace engine
