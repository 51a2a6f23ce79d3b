#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace host {

// A shader, known by its name. The app's own shaders are loaded in memory once and found by name; a bundle
// brings copies of its own, which are other objects of the same name. A shader that the graphics device
// cannot run is not supported; materials with it need another.
class Shader {
public:
    explicit Shader(std::string name, bool supported = true) : name_(std::move(name)), supported_(supported) {}
    const std::string& Name() const { return name_; }
    bool IsSupported() const { return supported_; }

    // The app's loaded shader of that name, loaded on first use; none for an empty name.
    static std::shared_ptr<Shader> Find(const std::string& name);
    // Every shader loaded in memory, in the order they were loaded.
    static std::vector<std::shared_ptr<Shader>> LoadedShaders();

    // The id of a shader property name: the same for the same name in every run.
    static int PropertyToID(std::string_view name);
    // Shader values shared by every material that reads them, kept for the current runtime (0 when unset,
    // and without a runtime, where setting does nothing).
    static void SetGlobalFloat(int id, float value);
    static float GetGlobalFloat(int id);

private:
    std::string name_;
    bool supported_ = true;
};

} // namespace host
