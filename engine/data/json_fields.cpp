#include "engine/data/json_fields.h"

#include <algorithm>

#include "engine/core/math.h"
#include "engine/data/data_error.h"

namespace engine {
namespace {

std::string Escape(std::string_view token) {
    std::string out;
    for (char c : token) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

const char* KindOf(const nlohmann::json& j) { return j.type_name(); }

}  // namespace

JsonFieldReader::JsonFieldReader(const nlohmann::json& fields, std::string file, std::string pointer,
                                 RefResolver* resolver)
    : file_(std::move(file)), resolver_(resolver) {
    if (!fields.is_object()) Fail(pointer, std::string("expected an object of fields, found ") + KindOf(fields));
    stack_.push_back(Frame{&fields, std::move(pointer), false, 0, {}});
}

void JsonFieldReader::Fail(const std::string& pointer, const std::string& reason) const {
    throw DataError(file_, pointer, reason);
}

const nlohmann::json* JsonFieldReader::Take(std::string_view name, std::string& pointer) {
    Frame& f = stack_.back();
    if (f.isList) {
        std::size_t index = f.nextIndex++;
        pointer = f.pointer + "/" + std::to_string(index);
        return &(*f.node)[index];
    }
    auto it = f.node->find(name);
    if (it == f.node->end()) return nullptr;
    f.used.emplace_back(name);
    pointer = f.pointer + "/" + Escape(name);
    return &*it;
}

void JsonFieldReader::CheckAllKeysUsed() {
    const Frame& f = stack_.back();
    if (f.isList) return;
    for (auto it = f.node->begin(); it != f.node->end(); ++it) {
        if (std::find(f.used.begin(), f.used.end(), it.key()) == f.used.end())
            Fail(f.pointer + "/" + Escape(it.key()), "there is no field named '" + it.key() + "'");
    }
}

void JsonFieldReader::Visit(std::string_view name, bool& value) {
    std::string p;
    if (auto* j = Take(name, p)) {
        if (!j->is_boolean()) Fail(p, std::string("expected true or false, found ") + KindOf(*j));
        value = j->get<bool>();
    }
}

void JsonFieldReader::Visit(std::string_view name, int& value) {
    std::string p;
    if (auto* j = Take(name, p)) {
        if (!j->is_number_integer()) Fail(p, std::string("expected a whole number, found ") + KindOf(*j));
        auto v = j->get<long long>();
        if (v < INT32_MIN || v > INT32_MAX) Fail(p, "the number does not fit a 32-bit integer");
        value = static_cast<int>(v);
    }
}

void JsonFieldReader::Visit(std::string_view name, float& value) {
    std::string p;
    if (auto* j = Take(name, p)) {
        if (!j->is_number()) Fail(p, std::string("expected a number, found ") + KindOf(*j));
        value = j->get<float>();
    }
}

void JsonFieldReader::Visit(std::string_view name, double& value) {
    std::string p;
    if (auto* j = Take(name, p)) {
        if (!j->is_number()) Fail(p, std::string("expected a number, found ") + KindOf(*j));
        value = j->get<double>();
    }
}

void JsonFieldReader::Visit(std::string_view name, std::string& value) {
    std::string p;
    if (auto* j = Take(name, p)) {
        if (!j->is_string()) Fail(p, std::string("expected a text, found ") + KindOf(*j));
        value = j->get<std::string>();
    }
}

template <int N, class V>
void JsonFieldReader::ReadVector(std::string_view name, V& value) {
    std::string p;
    const nlohmann::json* j = Take(name, p);
    if (!j) return;
    if (!j->is_array() || j->size() != N)
        Fail(p, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) {
        const auto& e = (*j)[static_cast<std::size_t>(i)];
        if (!e.is_number()) Fail(p + "/" + std::to_string(i), "expected a number");
        value[i] = e.get<float>();
    }
}

void JsonFieldReader::Visit(std::string_view name, glm::vec2& v) { ReadVector<2>(name, v); }
void JsonFieldReader::Visit(std::string_view name, glm::vec3& v) { ReadVector<3>(name, v); }
void JsonFieldReader::Visit(std::string_view name, glm::vec4& v) { ReadVector<4>(name, v); }

void JsonFieldReader::Visit(std::string_view name, glm::quat& q) {
    std::string p;
    const nlohmann::json* j = Take(name, p);
    if (!j) return;
    if (!j->is_array() || (j->size() != 3 && j->size() != 4))
        Fail(p, "expected Euler degrees [x, y, z] or a quaternion [x, y, z, w]");
    float c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < j->size(); ++i) {
        if (!(*j)[i].is_number()) Fail(p + "/" + std::to_string(i), "expected a number");
        c[i] = (*j)[i].get<float>();
    }
    q = j->size() == 3 ? EulerDegrees({c[0], c[1], c[2]}) : glm::normalize(glm::quat(c[3], c[0], c[1], c[2]));
}

void JsonFieldReader::VisitRef(std::string_view name, RefField& ref) {
    std::string p;
    const nlohmann::json* j = Take(name, p);
    if (!j) return;
    if (j->is_null()) {
        ref.Set(nullptr);
        return;
    }
    if (!resolver_) Fail(p, "references cannot be read here");
    Object* object = resolver_->Resolve(*j, ref, [&](const std::string& reason) { Fail(p, reason); });
    if (!ref.Set(object))
        Fail(p, "the referenced object is a " + std::string(object ? object->TypeName() : "nothing") +
                    ", which this field cannot hold");
}

bool JsonFieldReader::BeginRecord(std::string_view name) {
    std::string p;
    const nlohmann::json* j = Take(name, p);
    if (!j) return false;
    if (!j->is_object()) Fail(p, std::string("expected an object, found ") + KindOf(*j));
    stack_.push_back(Frame{j, p, false, 0, {}});
    return true;
}

void JsonFieldReader::EndRecord() {
    CheckAllKeysUsed();
    stack_.pop_back();
}

bool JsonFieldReader::BeginList(std::string_view name, std::size_t& size) {
    std::string p;
    const nlohmann::json* j = Take(name, p);
    if (!j) return false;
    if (!j->is_array()) Fail(p, std::string("expected an array, found ") + KindOf(*j));
    size = j->size();
    stack_.push_back(Frame{j, p, true, 0, {}});
    return true;
}

void JsonFieldReader::EndList() { stack_.pop_back(); }

void JsonFieldWriter::Put(std::string_view name, nlohmann::json value) {
    auto& top = stack_.back();
    if (top.is_array()) {
        top.push_back(std::move(value));
    } else {
        top[std::string(name)] = std::move(value);
    }
}

void JsonFieldWriter::VisitRef(std::string_view name, RefField& ref) {
    Object* object = ref.Get();
    Put(name, object ? nlohmann::json{{"object", object->Id()}} : nlohmann::json(nullptr));
}

bool JsonFieldWriter::BeginRecord(std::string_view name) {
    names_.emplace_back(name);
    stack_.push_back(nlohmann::json::object());
    return true;
}

void JsonFieldWriter::EndRecord() {
    auto value = std::move(stack_.back());
    stack_.pop_back();
    Put(names_.back(), std::move(value));
    names_.pop_back();
}

bool JsonFieldWriter::BeginList(std::string_view name, std::size_t&) {
    names_.emplace_back(name);
    stack_.push_back(nlohmann::json::array());
    return true;
}

void JsonFieldWriter::EndList() { EndRecord(); }

}  // namespace engine
