#pragma once
#include <string>

#include "engine/graph/Action.hpp"

namespace Wendle::Engine {

// Runs yes when the app's selected language is `language` exactly (case included), else no.
class IsLanguageSelectedAction : public ConditionAction {
public:
    WENDLE_NODE_INFO("Is Language Selected?", "Localization", true)

    // A language name as the book session holds it, for example "english".
    std::string language;

    void Perform() override;
    std::string ToString() const override { return "Is " + language + " selected?"; }
    // Engines before 0.27 cannot run it, whatever its label.
    BookMetadata::EngineVersion GetMinimumVersion() const override { return {0, 27}; }
    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
