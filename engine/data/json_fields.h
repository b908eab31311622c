#pragma once
// Field visitors over JSON: JsonFieldReader applies a JSON object's values to
// reflected fields; JsonFieldWriter writes reflected fields out.
//
// Value forms: bool, numbers, strings as JSON; vec2/3/4 as arrays of 2/3/4
// numbers; quaternions as [x, y, z, w] or as Euler degrees [x, y, z]; lists as
// arrays; records as objects; references as null, {"ref": "<id>"} (an object
// of the same file), {"asset": "<project path>"} or, in memory only,
// {"object": <runtime id>}.

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/field_visitor.h"

namespace engine {

// Turns a reference value into an object. Throws DataError (through `fail`)
// when it names nothing usable for `type`.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual Object* Resolve(const nlohmann::json& value, const RefField& field,
                            const std::function<void(const std::string&)>& fail) = 0;
};

class JsonFieldReader final : public FieldVisitor {
public:
    // `pointer` is the JSON pointer of `fields` inside `file`, for messages.
    // Absent keys leave their fields unchanged; a key that names no field, or a
    // value of the wrong kind, throws DataError.
    JsonFieldReader(const nlohmann::json& fields, std::string file, std::string pointer, RefResolver* resolver);

    // Throws DataError for keys of the current record that no field visited.
    void CheckAllKeysUsed();

    void Visit(std::string_view name, bool& value) override;
    void Visit(std::string_view name, int& value) override;
    void Visit(std::string_view name, float& value) override;
    void Visit(std::string_view name, double& value) override;
    void Visit(std::string_view name, std::string& value) override;
    void Visit(std::string_view name, glm::vec2& value) override;
    void Visit(std::string_view name, glm::vec3& value) override;
    void Visit(std::string_view name, glm::vec4& value) override;
    void Visit(std::string_view name, glm::quat& value) override;
    void VisitRef(std::string_view name, RefField& ref) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& size) override;
    void EndList() override;

private:
    struct Frame {
        const nlohmann::json* node;
        std::string pointer;
        bool isList;
        std::size_t nextIndex = 0;
        std::vector<std::string> used;
    };
    // The value for `name` in the current frame, or nullptr when absent.
    const nlohmann::json* Take(std::string_view name, std::string& pointer);
    [[noreturn]] void Fail(const std::string& pointer, const std::string& reason) const;
    template <int N, class V>
    void ReadVector(std::string_view name, V& value);

    std::string file_;
    RefResolver* resolver_;
    std::vector<Frame> stack_;
};

// How references are written: by runtime id (for cloning) or not at all.
class JsonFieldWriter final : public FieldVisitor {
public:
    JsonFieldWriter() { stack_.push_back(nlohmann::json::object()); }
    nlohmann::json Result() const { return stack_.front(); }

    void Visit(std::string_view name, bool& value) override { Put(name, value); }
    void Visit(std::string_view name, int& value) override { Put(name, value); }
    void Visit(std::string_view name, float& value) override { Put(name, value); }
    void Visit(std::string_view name, double& value) override { Put(name, value); }
    void Visit(std::string_view name, std::string& value) override { Put(name, value); }
    void Visit(std::string_view name, glm::vec2& v) override { Put(name, nlohmann::json::array({v.x, v.y})); }
    void Visit(std::string_view name, glm::vec3& v) override { Put(name, nlohmann::json::array({v.x, v.y, v.z})); }
    void Visit(std::string_view name, glm::vec4& v) override {
        Put(name, nlohmann::json::array({v.x, v.y, v.z, v.w}));
    }
    void Visit(std::string_view name, glm::quat& q) override {
        Put(name, nlohmann::json::array({q.x, q.y, q.z, q.w}));
    }
    void VisitRef(std::string_view name, RefField& ref) override;
    bool BeginRecord(std::string_view name) override;
    void EndRecord() override;
    bool BeginList(std::string_view name, std::size_t& size) override;
    void EndList() override;

private:
    void Put(std::string_view name, nlohmann::json value);
    std::vector<nlohmann::json> stack_;
    std::vector<std::string> names_;
};

}  // namespace engine
