#pragma once
// Asset: an engine object that lives outside every scene and is loaded from a
// file once per run (settings assets, meshes, materials, clips). Settings
// assets are typed records: they declare their fields with Reflect and their
// type name with DEFLECT_TYPE, and are registered with TypeRegistry.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/field_visitor.h"
#include "engine/core/object.h"
#include "engine/data/json_skim.h"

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

// A list of a settings file left unread at load: the file's text and where
// each element lies in it, the list being at `pointer` of `file`.
struct LazyListSource {
    std::shared_ptr<const std::string> text;
    std::vector<JsonSpan> elements;
    std::string file;
    std::string pointer;
};

// A settings asset: a typed record of tuning or content.
class SettingsAsset : public Asset {
public:
    // A list field whose elements are read only when asked for (a catalogue of
    // thousands of entries), or empty for none. Only a file whose check stands
    // (its bytes are the ones the start-up content check found sound, see
    // ContentCheck::Vouches) is loaded so: the other fields are read as always,
    // the list's elements go to TakeLazyList, and CheckValues is not called
    // (those bytes passed it). Any other file is read whole and checked.
    virtual std::string_view LazyList() const { return {}; }
    virtual void TakeLazyList(LazyListSource source) { (void)source; }

    // Values the game cannot play with: out of range, or an empty list or
    // layer that the game needs. Called once the file is read; any fault
    // refuses the file as a malformed one is, with a DataError naming the file
    // and the field, so the start-up content check reports it. No check by default.
    virtual void CheckValues(std::vector<FieldFault>& faults) const { (void)faults; }
};

}  // namespace engine
