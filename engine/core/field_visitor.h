#pragma once
// Field reflection. A component (or a settings record) describes its stored
// fields once, in Reflect(FieldVisitor&); the same description serves loading
// from files, saving and cloning:
//
//   void Reflect(engine::FieldVisitor& v) override {
//       v.Field("speed", speed);          // numbers, bool, text, glm vectors, quaternions
//       v.Field("target", target);        // Ref<T> to objects in the same file or to assets
//       v.Field("layers", blockLayers);   // std::vector of any of these
//       v.Field("tuning", ballSettings);  // a struct with its own Reflect(FieldVisitor&)
//       v.Field("mode", mode);            // enumerations (stored as their integer)
//   }
//
// Visitors decide what a field visit does (read it from a file, write it out,
// copy it); Reflect never needs to know which one runs.

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace engine {

class FieldVisitor;

// A reference field, with its static type erased. Set() returns false when
// `object` is not of the field's type; the field is then left unchanged.
class RefField {
public:
    virtual ~RefField() = default;
    virtual Object* Get() const = 0;
    virtual bool Set(Object* object) = 0;
    virtual bool Accepts(const Object* object) const = 0;
    virtual const std::type_info& Type() const = 0;
};

template <class T>
class TypedRefField final : public RefField {
public:
    explicit TypedRefField(Ref<T>& ref) : ref_(ref) {}
    Object* Get() const override { return ref_.Get(); }
    bool Set(Object* object) override {
        if (!object) {
            ref_.Reset();
            return true;
        }
        auto* typed = dynamic_cast<T*>(object);
        if (!typed) return false;
        ref_ = Ref<T>(typed);
        return true;
    }
    bool Accepts(const Object* object) const override { return dynamic_cast<const T*>(object) != nullptr; }
    const std::type_info& Type() const override { return typeid(T); }

private:
    Ref<T>& ref_;
};

namespace detail {
template <class T, class = void>
struct HasReflect : std::false_type {};
template <class T>
struct HasReflect<T, std::void_t<decltype(std::declval<T&>().Reflect(std::declval<FieldVisitor&>()))>>
    : std::true_type {};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};
}  // namespace detail

class FieldVisitor {
public:
    virtual ~FieldVisitor() = default;

    // The leaf kinds every visitor handles.
    virtual void Visit(std::string_view name, bool& value) = 0;
    virtual void Visit(std::string_view name, int& value) = 0;
    virtual void Visit(std::string_view name, float& value) = 0;
    virtual void Visit(std::string_view name, double& value) = 0;
    virtual void Visit(std::string_view name, std::string& value) = 0;
    virtual void Visit(std::string_view name, glm::vec2& value) = 0;
    virtual void Visit(std::string_view name, glm::vec3& value) = 0;
    virtual void Visit(std::string_view name, glm::vec4& value) = 0;
    virtual void Visit(std::string_view name, glm::quat& value) = 0;
    virtual void VisitRef(std::string_view name, RefField& ref) = 0;

    // A nested record. Return false to skip its fields (EndRecord is then not called).
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;

    // A list. `size` is the list's current size; a reading visitor may change
    // it, and the caller resizes the list before the elements are visited
    // with empty names. Return false to skip the list (EndList is then not called).
    virtual bool BeginList(std::string_view name, std::size_t& size) = 0;
    virtual void EndList() = 0;

    // The one entry point for Reflect functions.
    template <class T>
    void Field(std::string_view name, T& value) {
        if constexpr (std::is_enum_v<T>) {
            int raw = static_cast<int>(value);
            Visit(name, raw);
            value = static_cast<T>(raw);
        } else if constexpr (detail::IsRef<T>::value) {
            TypedRefField field(value);
            VisitRef(name, field);
        } else if constexpr (detail::IsVector<T>::value) {
            std::size_t size = value.size();
            if (!BeginList(name, size)) return;
            if (size != value.size()) value.resize(size);
            for (auto& element : value) Element(element);
            EndList();
        } else if constexpr (detail::HasReflect<T>::value) {
            if (!BeginRecord(name)) return;
            value.Reflect(*this);
            EndRecord();
        } else {
            Visit(name, value);
        }
    }

private:
    template <class E>
    void Element(E& element) {
        Field(std::string_view{}, element);
    }
};

}  // namespace engine
