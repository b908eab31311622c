#pragma once
// Controller injection: which fields of a controller type receive its state's
// exit token. C++ has no run-time field reflection, so each controller type that
// wants injection lists its marked fields, and the bases whose marked fields it
// inherits, in a public static registration function:
//
//   class BuildState : public ControllerBase, public Orvane::StateMachine::IStateController {
//   public:
//       static void RegisterInjection(DependencyInjection::Registrar<BuildState>& registrar) {
//           registrar.Inject<&BuildState::exitToken>("exitToken");  // the marker
//           registrar.Inherits<ControllerBase>();                    // walk on to the base
//       }
//   private:
//       engine::CancellationToken exitToken;
//   };
//
// Listing a field with Inject is what marks it; list only non-public fields (the
// language cannot check that). Because the function is a member of the class, it
// reaches private fields, and a base's private fields are reached through the
// base's own RegisterInjection. A type that declares no RegisterInjection of its
// own but inherits one from a base is described by that base; a type that has
// none at all is known with no fields. A type with several registering bases
// must declare its own function and list them, since the inherited name is then
// ambiguous and is not found.
//
// A marked field must be able to hold the exit token: any other field type is
// rejected at compile time.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/base/cancellation.h"
#include "statemachine/type_name.h"

namespace DependencyInjection {

// A field type that can take the exit token.
template <class M>
concept InjectableFieldType = std::is_assignable_v<M&, const engine::CancellationToken&>;

// The description of one injectable field, as seen from the type it was listed for.
struct InjectableField {
    std::string name;            // the field's name, as registered
    std::string declaringType;   // the class that declares the field
    std::string fieldType;       // the field's declared type, e.g. "engine::CancellationToken"
    std::type_index fieldTypeId;
    // Writes `value` into the field. `object` must point at the most-derived
    // object of the type whose fields were asked for (dynamic_cast<void*>).
    std::function<void(void* object, const engine::CancellationToken& value)> setValue;
};

template <class T>
class Registrar;

class DependencyContainer {
public:
    DependencyContainer() = delete;

    // Makes T known, with its marked fields and those of the bases it lists. Doing
    // it again does nothing. The state machine registers every controller type
    // handed to Configure; register a controller yourself only if it reaches the
    // machine through a pointer to one of its bases.
    template <class T>
    static void Register();

    // The injectable fields of the run-time type `type`: the type's own first, then
    // each base's in the order the bases were listed, each base followed by its
    // own bases. Empty for a type that was never registered or marks nothing.
    static const std::vector<InjectableField>& GetInjectableFields(std::type_index type);

    template <class T>
    static const std::vector<InjectableField>& GetInjectableFields() {
        Register<T>();
        return GetInjectableFields(std::type_index(typeid(T)));
    }

    // The spelled name of a registered type; empty for a type never registered.
    static std::string TypeName(std::type_index type);

private:
    static bool IsRegistered(std::type_index type);
    static void Store(std::type_index type, std::string name, std::vector<InjectableField> fields);
};

template <class T>
class Registrar {
public:
    // Marks the field `Member` (a pointer to a data member of T or of a base of T) as injectable.
    template <auto Member>
    void Inject(std::string name);

    // Appends the injectable fields of the base `Base` (registering it first).
    template <class Base>
    void Inherits();

private:
    friend class DependencyContainer;

    // Own fields first, then the bases' in listing order.
    std::vector<InjectableField> TakeFields() {
        std::vector<InjectableField> all = std::move(own_);
        for (auto& field : inherited_) all.push_back(std::move(field));
        own_.clear();
        inherited_.clear();
        return all;
    }

    std::vector<InjectableField> own_;
    std::vector<InjectableField> inherited_;
};

namespace detail {

template <class>
struct MemberPointer;
template <class C, class M>
struct MemberPointer<M C::*> {
    using Class = C;
    using Type = M;
};

template <class>
struct RegistrarTarget;
template <class U>
struct RegistrarTarget<void (*)(Registrar<U>&)> {
    using Type = U;
};

template <class T>
concept HasRegisterInjection = requires { typename RegistrarTarget<decltype(&T::RegisterInjection)>::Type; };

}  // namespace detail

template <class T>
template <auto Member>
void Registrar<T>::Inject(std::string name) {
    using Pointer = detail::MemberPointer<decltype(Member)>;
    using Declaring = typename Pointer::Class;
    using Field = typename Pointer::Type;
    static_assert(std::is_base_of_v<Declaring, T>, "Inject takes a data member of the registered type or of its base");
    static_assert(InjectableFieldType<Field>,
                  "An injectable field receives the state's exit token: declare it as engine::CancellationToken");
    own_.push_back(InjectableField{
        std::move(name), std::string(DependencyInjection::TypeName<Declaring>()),
        std::string(DependencyInjection::TypeName<Field>()), std::type_index(typeid(Field)),
        [](void* object, const engine::CancellationToken& value) {
            static_cast<Declaring*>(static_cast<T*>(object))->*Member = value;
        }});
}

template <class T>
template <class Base>
void Registrar<T>::Inherits() {
    static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>, "Inherits takes a base class of the registered type");
    for (const auto& field : DependencyContainer::GetInjectableFields<Base>()) {
        InjectableField copy = field;
        copy.setValue = [set = field.setValue](void* object, const engine::CancellationToken& value) {
            set(static_cast<Base*>(static_cast<T*>(object)), value);
        };
        inherited_.push_back(std::move(copy));
    }
}

template <class T>
void DependencyContainer::Register() {
    const std::type_index type(typeid(T));
    if (IsRegistered(type)) return;
    Registrar<T> registrar;
    if constexpr (detail::HasRegisterInjection<T>) {
        using Declared = typename detail::RegistrarTarget<decltype(&T::RegisterInjection)>::Type;
        if constexpr (std::is_same_v<Declared, T>) {
            T::RegisterInjection(registrar);
        } else {
            registrar.template Inherits<Declared>();  // T inherits its base's registration
        }
    }
    Store(type, std::string(DependencyInjection::TypeName<T>()), registrar.TakeFields());
}

}  // namespace DependencyInjection
