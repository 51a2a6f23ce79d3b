#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App::FirebaseIntegration {

// A diagnostic probe of the remote configuration on keys of its own: it shows `text` when the key
// "RCP01" reads true after a fresh fetch.
class ProCode : public host::Component {
public:
    host::Ref<host::SceneObject> text;

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    host::FrameTask Probe();
};

} // namespace Orlind::App::FirebaseIntegration
