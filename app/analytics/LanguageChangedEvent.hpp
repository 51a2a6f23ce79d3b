/*
 * Sends one text, the language name, together with the inherited developer-mode flag. The name is
 * checked in Validate and not at construction, so an event with an empty name can be made but is
 * refused when the sink registers it.
 */
#pragma once
#include <string>

#include "app/analytics/OrlindBaseAppEvent.hpp"

namespace Orlind::App {

// The reader chose another language; `Language` is the language's name (for example "german").
class LanguageChangedEvent : public OrlindBaseAppEvent {
public:
    LanguageChangedEvent(std::string language, bool isDev) : OrlindBaseAppEvent(isDev), Language(std::move(language)) {}

    std::string Language;

    std::string_view EventName() const override { return "LanguageChangedEvent"; }
    void Validate() const override {
        // The sink catches this exception and drops the event, so whoever raised it notices
        // nothing.
        if (Language.empty())
            throw Wendle::Engine::Analytics::AnalyticsArgumentError("Language must non-empty", "Language");
    }
    void DescribeAnalyticsParameters(Wendle::Engine::Analytics::AnalyticsParameterList& parameters) const override {
        OrlindBaseAppEvent::DescribeAnalyticsParameters(parameters);
        parameters.Add<LanguageChangedEvent>("value", &LanguageChangedEvent::Language);
    }
};

} // namespace Orlind::App
