#pragma once
#include "localization/LocalizeTargets.hpp"

namespace Wendle::Engine::Localization {

// Lets the localise component swap a play-audio node's clip: the node's first clip names the term, and
// localising makes the clip held under its translation the node's only clip. Registered when the app starts.
class LocalizeTarget_PlayAudioAction : public host::ILocalizeTarget {
public:
    static constexpr const char* TargetName = "(OBSOLETE) Play Audio Action";
    static constexpr int TargetPriority = 100;

    std::string Name() const override { return TargetName; }
    int Priority() const override { return TargetPriority; }
    bool CanLocalize(const host::Component& component) const override;
    host::TermType PrimaryTermType() const override { return host::TermType::AudioClip; }
    host::TermType SecondaryTermType() const override { return host::TermType::None; }
    bool AllowRightToLeft() const override { return false; }
    void GetFinalTerms(const host::Component& component, std::string& primary, std::string& secondary) const override;
    void DoLocalize(host::Component& component, const std::string& mainTranslation,
                    const std::string& secondaryTranslation) const override;
};

} // namespace Wendle::Engine::Localization
