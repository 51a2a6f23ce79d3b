#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/config/IntroScreenPopup.hpp"
#include "engine/variations/VariationTarget.hpp"

namespace Orlind::App::Backend {

// The JSON forms of the remote-configuration values that are not text, numbers or booleans: a list of
// texts is an array of strings, the aspect ratios an object of VariationTarget names to numbers, the
// pop-up an object, a 32-bit integer a number. From throws std::runtime_error on a value of another shape.
class RemoteConfigJson {
public:
    using Json = nlohmann::ordered_json;

    static void From(const Json& j, std::vector<std::string>& out);
    static void From(const Json& j, std::optional<std::vector<std::string>>& out);
    static void From(const Json& j, std::map<Wendle::Engine::VariationTarget, float>& out);
    static void From(const Json& j, IntroScreenPopup& out);
    static void From(const Json& j, int32_t& out);
    // Numbers by the host's field codec: beyond the type's range is refused.
    static void From(const Json& j, float& out);
    static void From(const Json& j, double& out);

    static Json To(const std::vector<std::string>& v) { return Json(v); }
    static Json To(const std::optional<std::vector<std::string>>& v) { return v ? Json(*v) : Json(nullptr); }
    static Json To(const std::map<Wendle::Engine::VariationTarget, float>& v);
    static Json To(const IntroScreenPopup& v) { return v.ToJson(); }
    static Json To(int32_t v) { return Json(v); }
};

} // namespace Orlind::App::Backend
