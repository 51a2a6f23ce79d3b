#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace host {

class Component;

// How objects name a component and make one from its type name. The component registry (registry/), which
// sits above the objects, installs both at static initialisation; until then a component goes by its C++
// type's name and no name makes one.
class ComponentTypes {
public:
    using NameOfFunction = std::string (*)(const Component& component);
    using CreateFunction = std::unique_ptr<Component> (*)(std::string_view typeName);

    // True, for the installer's static flag.
    static bool Install(NameOfFunction nameOf, CreateFunction create);
    static std::string NameOf(const Component& component);
    static std::unique_ptr<Component> Create(std::string_view typeName);
};

} // namespace host
