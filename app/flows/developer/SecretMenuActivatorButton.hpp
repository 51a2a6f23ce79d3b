#pragma once
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/widgets/Button.hpp"

namespace Orlind::App {

// A button that counts towards opening the secret menu. With `isLoginRequiredToView`, clicks count only
// while a cloud user is signed in.
class SecretMenuActivatorButton : public host::Component {
public:
    host::Ref<host::Button> secretMenuButton;
    bool isLoginRequiredToView = false;

    void Fields(host::FieldVisitor& v) override;
    void OnSecretClick();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    host::EventToken clickToken_;
};

} // namespace Orlind::App
