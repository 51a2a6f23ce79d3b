#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "render/Camera.hpp"
#include "store/RuntimeValue.hpp"

namespace Orlind::App {

// Marks the app's interface camera: the camera on the same object, known to all once created. The title
// loader switches it off while a title shows and on again when the title closes.
class AppCamera : public host::Component {
public:
    static host::Camera* Instance() { return instance.Value().Get(); }

protected:
    void Awake() override;

private:
    static inline host::RuntimeValue<host::Ref<host::Camera>> instance;
};

} // namespace Orlind::App
