/*
 * Connects play-audio nodes to the localisation system by offering the first clip's name as the
 * term and putting the translated clip in its place. An app start hook registers one shared
 * instance, which keeps no state of its own.
 */
#include "engine/nodes/audio/LocalizeTarget_PlayAudioAction.hpp"

#include <memory>

#include "engine/nodes/audio/PlayAudioAction.hpp"
#include "runtime/AppStart.hpp"

namespace Wendle::Engine::Localization {

namespace {
void RegisterPlayAudioTarget() {
    host::LocalizeTargets::Register(std::make_shared<LocalizeTarget_PlayAudioAction>());
}
HOST_APP_START_HOOK(RegisterPlayAudioTarget);
} // namespace

bool LocalizeTarget_PlayAudioAction::CanLocalize(const host::Component& component) const {
    // Localised play-audio nodes come from a different instantiation of the base and are refused
    // here. The static casts below rely on this check.
    return dynamic_cast<const PlayAudioAction*>(&component) != nullptr;
}

void LocalizeTarget_PlayAudioAction::GetFinalTerms(const host::Component& component, std::string& primary,
                                                   std::string& secondary) const {
    const auto& node = static_cast<const PlayAudioAction&>(component);
    // A node without clips gives an empty term.
    primary = node.clips.empty() ? std::string() : PlayAudioAction::ClipName(node.clips.front());
    secondary.clear();
}

void LocalizeTarget_PlayAudioAction::DoLocalize(host::Component& component, const std::string& mainTranslation,
                                                const std::string&) const {
    auto& node = static_cast<PlayAudioAction&>(component);
    // The clip held under the translation: an unset clip when the term has none in this language.
    node.clips = {host::AssetRef{mainTranslation}};
}

} // namespace Wendle::Engine::Localization
