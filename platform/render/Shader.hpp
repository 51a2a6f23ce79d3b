#pragma once
#include <memory>
#include <string>
#include <vector>

namespace host {

// A shader, known by its name. The app's own shaders are loaded in memory once and found by name; a bundle
// brings copies of its own, which are other objects of the same name.
class Shader {
public:
    explicit Shader(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }

    // The app's loaded shader of that name, loaded on first use; none for an empty name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Every shader loaded in memory, in the order they were loaded.
    static std::vector<std::shared_ptr<Shader>> LoadedShaders();
    static void Reset();

private:
    std::string name_;
};

} // namespace host
