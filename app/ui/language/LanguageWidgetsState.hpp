#pragma once
#include <memory>

#include "event/Event.hpp"
#include "runtime/Runtime.hpp"

namespace Orlind::App {

// The language widgets' state that lives as long as the runtime.
struct LanguageWidgetsState {
    host::Event<> listLanguageChanged;
    // Raised after a language was chosen in any fold-out.
    host::Event<> foldoutLanguageChanged;
    host::EventToken keep;

    // Null without a runtime.
    static LanguageWidgetsState* Get();
    static void Install(host::Runtime& runtime, const std::shared_ptr<LanguageWidgetsState>& state);
};

} // namespace Orlind::App
