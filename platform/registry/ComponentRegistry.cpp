/*
 * Finds component types by name or by C++ type and makes components through their factories. Add
 * stores an entry and indexes it both ways, and AddFormerName leads a further name to the same
 * entry. Both turn down a name already taken and record it for RefusedNames. Create and NameOf
 * work through Find.
 */
#include "registry/ComponentRegistry.hpp"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "log/Log.hpp"
#include "objects/Component.hpp"
#include "objects/ComponentTypes.hpp"

namespace host {
namespace {
struct RegistryTables {
    // The transparent comparison lets Find search with a string_view without building a string.
    std::map<std::string, const ComponentRegistry::Entry*, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentRegistry::Entry*> byType;
    // Each entry has its own allocation, so the pointers held by the maps stay valid when this
    // vector grows.
    std::vector<std::unique_ptr<ComponentRegistry::Entry>> entries;
    std::vector<std::string> refused;
};
// Built on first use, so registrations running before main find the tables ready whatever order
// the files initialize in.
RegistryTables& R() {
    static RegistryTables tables;
    return tables;
}

// Registration mostly runs before main, where the log is not echoed yet, so the text goes to standard error
// as well.
bool Refuse(const std::string& name, std::string text) {
    Log::Error(text);
    std::fprintf(stderr, "%s\n", text.c_str());
    R().refused.push_back(name);
    return false;
}

// Objects name and make components through the registry.
const bool g_componentTypesInstalled = ComponentTypes::Install(&ComponentRegistry::NameOf, &ComponentRegistry::Create);
} // namespace

bool ComponentRegistry::Add(Entry entry) {
    auto& r = R();
    if (auto taken = r.byName.find(entry.name); taken != r.byName.end()) {
        // Dropping it quietly would load the new type's scenes as the old type.
        return Refuse(entry.name, "The component type name '" + entry.name + "' is registered twice (" +
                                      taken->second->type.name() + ", then " + entry.type.name() +
                                      "); the second registration is refused.");
    }
    r.entries.push_back(std::make_unique<Entry>(std::move(entry)));
    auto* e = r.entries.back().get();
    r.byName.emplace(e->name, e);
    // An existing element is kept: a type added under two names stays tied to its first entry
    // here, and NameOf gives that first name.
    r.byType.emplace(e->type, e);
    return true;
}

bool ComponentRegistry::AddFormerName(std::type_index type, std::string former) {
    auto& r = R();
    // The type must already have been added, since a former name only points to an existing entry.
    const Entry* entry = Find(type);
    if (!entry)
        return Refuse(former, "The former component type name '" + former + "' names " + type.name() +
                                  ", which is not registered; it is refused.");
    if (auto taken = r.byName.find(former); taken != r.byName.end())
        return Refuse(former, "The component type name '" + former + "' is registered twice (" +
                                  taken->second->type.name() + ", then " + type.name() +
                                  " as a former name); the second registration is refused.");
    r.byName.emplace(std::move(former), entry);
    return true;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view name) {
    auto& r = R();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::type_index type) {
    auto& r = R();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto* e = Find(name);
    return e ? e->factory() : nullptr;
}

std::string ComponentRegistry::NameOf(const Component& c) {
    auto* e = Find(std::type_index(typeid(c)));
    return e ? e->name : std::string(typeid(c).name());
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    // Former names are keys too but differ from their entry's name: with "A" as a former name of
    // "B", only "B" is listed. The result follows the map's sorted order.
    for (auto& [name, e] : R().byName)
        if (name == e->name)
            out.push_back(name);
    return out;
}

} // namespace host

namespace host {
const std::vector<std::string>& ComponentRegistry::RefusedNames() {
    return R().refused;
}
} // namespace host
