#include "engine/data/field_copy.h"

#include <string>
#include <variant>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/field_visitor.h"
#include "engine/data/asset.h"

namespace engine {
namespace {

struct RefValue {
    ObjectId id = 0;
};
struct ListStart {
    std::size_t size = 0;
};
struct RecordStart {};
struct End {};
using Value = std::variant<bool, int, float, double, std::string, glm::vec2, glm::vec3, glm::vec4, glm::quat, RefValue,
                           ListStart, RecordStart, End>;
struct Entry {
    std::string name;
    Value value;
};

void Reflect(Object& object, FieldVisitor& visitor) {
    if (auto* c = dynamic_cast<Component*>(&object)) {
        c->Reflect(visitor);
    } else if (auto* a = dynamic_cast<Asset*>(&object)) {
        a->Reflect(visitor);
    }
}

class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<Entry>& tape) : tape_(tape) {}
    void Visit(std::string_view name, bool& v) override { Put(name, v); }
    void Visit(std::string_view name, int& v) override { Put(name, v); }
    void Visit(std::string_view name, float& v) override { Put(name, v); }
    void Visit(std::string_view name, double& v) override { Put(name, v); }
    void Visit(std::string_view name, std::string& v) override { Put(name, v); }
    void Visit(std::string_view name, glm::vec2& v) override { Put(name, v); }
    void Visit(std::string_view name, glm::vec3& v) override { Put(name, v); }
    void Visit(std::string_view name, glm::vec4& v) override { Put(name, v); }
    void Visit(std::string_view name, glm::quat& v) override { Put(name, v); }
    void VisitRef(std::string_view name, RefField& ref) override {
        Object* object = ref.Get();
        Put(name, RefValue{object ? object->Id() : 0});
    }
    bool BeginRecord(std::string_view name) override {
        Put(name, RecordStart{});
        return true;
    }
    void EndRecord() override { Put({}, End{}); }
    bool BeginList(std::string_view name, std::size_t& size) override {
        Put(name, ListStart{size});
        return true;
    }
    void EndList() override { Put({}, End{}); }

private:
    template <class T>
    void Put(std::string_view name, const T& value) {
        tape_.push_back(Entry{std::string(name), Value(value)});
    }
    std::vector<Entry>& tape_;
};

// Thrown (and caught below) when the played-back object visits something else than what was recorded.
struct Mismatch {};

class Player final : public FieldVisitor {
public:
    Player(const std::vector<Entry>& tape, const std::map<ObjectId, Object*>& remap) : tape_(tape), remap_(remap) {}
    void Visit(std::string_view name, bool& v) override { v = Take<bool>(name); }
    void Visit(std::string_view name, int& v) override { v = Take<int>(name); }
    void Visit(std::string_view name, float& v) override { v = Take<float>(name); }
    void Visit(std::string_view name, double& v) override { v = Take<double>(name); }
    void Visit(std::string_view name, std::string& v) override { v = Take<std::string>(name); }
    void Visit(std::string_view name, glm::vec2& v) override { v = Take<glm::vec2>(name); }
    void Visit(std::string_view name, glm::vec3& v) override { v = Take<glm::vec3>(name); }
    void Visit(std::string_view name, glm::vec4& v) override { v = Take<glm::vec4>(name); }
    void Visit(std::string_view name, glm::quat& v) override { v = Take<glm::quat>(name); }
    void VisitRef(std::string_view name, RefField& ref) override {
        const ObjectId id = Take<RefValue>(name).id;
        Object* object = nullptr;
        if (id != 0) {
            auto it = remap_.find(id);
            object = it != remap_.end() ? it->second : Object::Find(id);
        }
        if (!ref.Set(object)) throw Mismatch{};
    }
    bool BeginRecord(std::string_view name) override {
        Take<RecordStart>(name);
        return true;
    }
    void EndRecord() override { Take<End>({}); }
    bool BeginList(std::string_view name, std::size_t& size) override {
        size = Take<ListStart>(name).size;
        return true;
    }
    void EndList() override { Take<End>({}); }
    bool Finished() const noexcept { return next_ == tape_.size(); }

private:
    template <class T>
    const T& Take(std::string_view name) {
        if (next_ >= tape_.size()) throw Mismatch{};
        const Entry& entry = tape_[next_++];
        const T* value = std::get_if<T>(&entry.value);
        if (!value || entry.name != name) throw Mismatch{};
        return *value;
    }
    const std::vector<Entry>& tape_;
    const std::map<ObjectId, Object*>& remap_;
    std::size_t next_ = 0;
};

}  // namespace

bool CopyFieldsInOrder(Object& from, Object& to, const std::map<ObjectId, Object*>& remap) {
    std::vector<Entry> tape;
    Recorder recorder(tape);
    Reflect(from, recorder);
    Player player(tape, remap);
    try {
        Reflect(to, player);
    } catch (const Mismatch&) {
        return false;
    }
    return player.Finished();
}

}  // namespace engine
