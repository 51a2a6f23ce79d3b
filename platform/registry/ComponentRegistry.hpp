#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace host {

class Component;

// Every component type registers once: its type name (as written in scene files) and a factory.
// Its serialised fields come from its Fields(FieldVisitor&) member.
class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type;
        std::function<std::unique_ptr<Component>()> factory;
    };

    template <class T> static bool Register(std::string name) {
        return Add(Entry{std::move(name), std::type_index(typeid(T)), [] { return std::make_unique<T>(); }});
    }
    // False, with an error in the log, when the name is taken: the first registration stays.
    static bool Add(Entry entry);
    // A name registered type T carried before: scene files that name it still load as T, and are written
    // with T's current name. Refused like Add when the name is taken, and when T is not registered yet.
    template <class T> static bool AddFormerName(std::string former) {
        return AddFormerName(std::type_index(typeid(T)), std::move(former));
    }
    static bool AddFormerName(std::type_index type, std::string former);
    // The names whose second registration was refused, for start-up checks and tests.
    static const std::vector<std::string>& RefusedNames();
    static const Entry* Find(std::string_view name);
    static const Entry* Find(std::type_index type);
    static std::unique_ptr<Component> Create(std::string_view name);
    static std::string NameOf(const Component& c);
    // The current names, former ones left out.
    static std::vector<std::string> Names();
};

#define HOST_CONCAT_INNER(a, b) a##b
#define HOST_CONCAT(a, b) HOST_CONCAT_INNER(a, b)
// Registers component type T under NAME; place it once, in T's source file.
#define HOST_REGISTER_COMPONENT(T, NAME)                                                                               \
    static const bool HOST_CONCAT(host_registered_component_, __COUNTER__) =                                           \
        ::host::ComponentRegistry::Register<T>(NAME)
// Lets scene files name T by a name it was registered under before; place it after T's registration.
#define HOST_REGISTER_FORMER_NAME(T, NAME)                                                                             \
    static const bool HOST_CONCAT(host_former_component_name_, __COUNTER__) =                                          \
        ::host::ComponentRegistry::AddFormerName<T>(NAME)

} // namespace host
