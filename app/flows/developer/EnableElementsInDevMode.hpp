#pragma once
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"

namespace Orlind::App {

// Shows its targets only in developer mode: each time it is enabled, every target is activated exactly
// when developer mode is on, and deactivated otherwise.
class EnableElementsInDevMode : public host::Component {
public:
    std::vector<host::Ref<host::SceneObject>> targets;

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
};

} // namespace Orlind::App
