#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/util/Singleton.hpp"
#include "event/Event.hpp"
#include "objects/Scene.hpp"
#include "render/Shader.hpp"
#include "scenes/SceneManager.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {

// Re-binds the text shaders of the page scenes loaded while a title runs to the app's own shaders of the
// same names, so that a title's fonts draw with the shaders this app build carries rather than the copies
// in the title's bundle.
class ShaderReferenceFixer : public Vask::Util::Singleton<ShaderReferenceFixer> {
public:
    // The app's text shaders by name, collected when the fixer is created. When two loaded shaders share
    // a name, the first one loaded is kept.
    static inline host::RuntimeValue<std::map<std::string, std::shared_ptr<host::Shader>>> textShaders;

    // Gives every text material of the scene's pages the app's shader of that name.
    void FixLoadedScene(host::Scene& scene);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnStartedBookRuntime();
    void OnStoppedBookRuntime();

    host::EventToken startedToken_;
    host::EventToken stoppedToken_;
    host::EventToken sceneLoadedToken_;
};

} // namespace Orlind::App
