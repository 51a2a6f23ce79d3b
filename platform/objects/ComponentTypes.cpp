#include "objects/ComponentTypes.hpp"

#include <typeinfo>

#include "objects/Component.hpp"

namespace host {
namespace {
struct Installed {
    ComponentTypes::NameOfFunction nameOf = nullptr;
    ComponentTypes::CreateFunction create = nullptr;
};
// Written once, at static initialisation; constant-initialised, so it is empty before any installer runs.
constinit Installed g_installed;
} // namespace

bool ComponentTypes::Install(NameOfFunction nameOf, CreateFunction create) {
    g_installed = {nameOf, create};
    return true;
}

std::string ComponentTypes::NameOf(const Component& component) {
    return g_installed.nameOf ? g_installed.nameOf(component) : std::string(typeid(component).name());
}

std::unique_ptr<Component> ComponentTypes::Create(std::string_view typeName) {
    return g_installed.create ? g_installed.create(typeName) : nullptr;
}

} // namespace host
