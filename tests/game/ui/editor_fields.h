#pragma once
// Test helpers: set a component's editor fields the way a scene file does,
// from JSON, with references to live objects written as Ref(object).
//
//   SetEditorFields(screen, {{"headerLabel", Ref(label)}, {"winHeader", "WIN"}});
//
// A key that names no field, or a value of the wrong kind, throws DataError.

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/data/json_fields.h"

namespace gametest {

// A reference value naming a live engine object.
inline nlohmann::json Ref(const engine::Object& object) { return {{"object", object.Id()}}; }

inline void SetEditorFields(engine::Component& target, const nlohmann::json& fields) {
    struct LiveObjects final : engine::RefResolver {
        engine::Object* Resolve(const nlohmann::json& value, const engine::RefField&,
                                const std::function<void(const std::string&)>& fail) override {
            if (!value.is_object() || !value.contains("object")) fail("expected Ref(object)");
            return engine::Object::Find(value["object"].get<engine::ObjectId>());
        }
    } resolver;
    engine::JsonFieldReader reader(fields, "test", "", &resolver);
    target.Reflect(reader);
    reader.CheckAllKeysUsed();
}

}  // namespace gametest
