#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/catalogue/records/ContentDataReference.hpp"

namespace Orlind::App::Backend {

// The optional pop-up of the intro screen, the value of the remote key "IntroScreenPopup": a JSON object
// whose member names are the field names, matched without regard to case.
struct IntroScreenPopup {
    bool Enabled = false;
    std::string HeaderLocKey;
    std::string BodyLocKey;
    std::string OkButtonLocKey;
    std::optional<ContentDataReference> IconLight;
    std::optional<ContentDataReference> IconDark;

    // Throws std::runtime_error when `json` is not such an object; a missing member keeps its default.
    static IntroScreenPopup FromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json ToJson() const;
};

} // namespace Orlind::App::Backend
