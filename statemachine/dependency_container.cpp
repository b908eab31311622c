#include "statemachine/dependency_container.h"

#include <unordered_map>

namespace DependencyInjection {
namespace {

struct TypeRecord {
    std::string name;
    std::vector<InjectableField> fields;
};

// Node-based, so references to a record's fields stay valid as types are added.
std::unordered_map<std::type_index, TypeRecord>& Registry() {
    static std::unordered_map<std::type_index, TypeRecord> registry;
    return registry;
}

}  // namespace

const std::vector<InjectableField>& DependencyContainer::GetInjectableFields(std::type_index type) {
    static const std::vector<InjectableField> none;
    auto it = Registry().find(type);
    return it == Registry().end() ? none : it->second.fields;
}

std::string DependencyContainer::TypeName(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? std::string() : it->second.name;
}

bool DependencyContainer::IsRegistered(std::type_index type) { return Registry().count(type) != 0; }

void DependencyContainer::Store(std::type_index type, std::string name, std::vector<InjectableField> fields) {
    Registry().emplace(type, TypeRecord{std::move(name), std::move(fields)});
}

}  // namespace DependencyInjection
