#pragma once
#include <string>
#include <vector>

#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/FrameTask.hpp"

namespace Orlind::App {

// In "Preload": from its first frame, loads the app's interface scenes additively, one after another, and
// then shows the screen marked first. It stands in for the start-up sequence until that exists.
class InterfaceLoader : public host::Component {
public:
    std::vector<std::string> sceneNames;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    host::FrameTask Load();
};

} // namespace Orlind::App
