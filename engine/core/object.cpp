#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: id 0 means "none"
    std::vector<std::uint32_t> free;

    ObjectId Add(Object* object) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
        }
        slots[index].object = object;
        return (static_cast<ObjectId>(slots[index].generation) << 32) | index;
    }

    void Remove(ObjectId id) {
        auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        if (index == 0 || index >= slots.size()) return;
        auto& slot = slots[index];
        slot.object = nullptr;
        ++slot.generation;
        free.push_back(index);
    }

    Object* Find(ObjectId id) const noexcept {
        auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
        if (index == 0 || index >= slots.size()) return nullptr;
        const auto& slot = slots[index];
        return slot.generation == static_cast<std::uint32_t>(id >> 32) ? slot.object : nullptr;
    }
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object(std::string name) : id_(TheRegistry().Add(this)), name_(std::move(name)) {}

Object::~Object() { TheRegistry().Remove(id_); }

Object* Object::Find(ObjectId id) noexcept { return TheRegistry().Find(id); }

}  // namespace engine
