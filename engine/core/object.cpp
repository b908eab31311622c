#include "engine/core/object.h"

#include <vector>

namespace engine {
namespace {

using object_slots::Slot;

struct Registry {
    std::vector<Slot> slots{Slot{}};  // slot 0 is never used: id 0 means "none"
    std::vector<std::uint32_t> free;

    Registry() { Publish(); }
    // Objects outliving the registry at exit find nothing.
    ~Registry() {
        object_slots::gSlots = nullptr;
        object_slots::gCount = 0;
    }

    // Object::Find reads the slots through object_slots.
    void Publish() noexcept {
        object_slots::gSlots = slots.data();
        object_slots::gCount = static_cast<std::uint32_t>(slots.size());
    }

    ObjectId Add(Object* object) {
        std::uint32_t index;
        if (!free.empty()) {
            index = free.back();
            free.pop_back();
        } else {
            index = static_cast<std::uint32_t>(slots.size());
            slots.push_back(Slot{});
            Publish();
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
};

Registry& TheRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

Object::Object(std::string name) : id_(TheRegistry().Add(this)), name_(std::move(name)) {}

Object::~Object() { TheRegistry().Remove(id_); }

}  // namespace engine
