#pragma once
// Object identity. Every engine object (scene object, component, asset) has an
// id made of a slot index and a generation. The id of a destroyed object never
// names a live object again, so a weak reference (Ref) can always tell whether
// its object is still there.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// 0 is "no object". Low 32 bits: slot index; high 32 bits: generation.
using ObjectId = std::uint64_t;

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectId Id() const noexcept { return id_; }
    const std::string& Name() const noexcept { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // The registered type name ("GameObject", "Transform", a component's name).
    virtual std::string_view TypeName() const = 0;

    // The live object with this id, or nullptr once it is destroyed.
    static Object* Find(ObjectId id) noexcept;  // inline below: every Ref test asks it
    static bool IsAlive(ObjectId id) noexcept { return Find(id) != nullptr; }

protected:
    explicit Object(std::string name = {});

private:
    ObjectId id_;
    std::string name_;
};

namespace object_slots {
// The registry's slots as Find reads them (object.cpp keeps them up to date;
// nothing else touches them). Plain pointers and counts, so they are valid
// before any constructor runs: objects may be made during static start-up.
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
inline const Slot* gSlots = nullptr;
inline std::uint32_t gCount = 0;
}  // namespace object_slots

inline Object* Object::Find(ObjectId id) noexcept {
    const auto index = static_cast<std::uint32_t>(id & 0xffffffffu);
    if (index == 0 || index >= object_slots::gCount) return nullptr;
    const object_slots::Slot& slot = object_slots::gSlots[index];
    return slot.generation == static_cast<std::uint32_t>(id >> 32) ? slot.object : nullptr;
}

// Declares TypeName() for an engine object class: DEFLECT_TYPE(GameSettings).
// The name is what data files use to name the type.
#define DEFLECT_TYPE(Type)                                                      \
public:                                                                         \
    static constexpr std::string_view kTypeName = #Type;                        \
    std::string_view TypeName() const override { return kTypeName; }            \
                                                                                \
private:

}  // namespace engine
