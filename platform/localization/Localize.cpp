/*
 * Connects components to the localisation service. An enabled Localize subscribes to the localise
 * event and passes the translations of its two terms to an adapter, which writes them to the
 * target component. The adapter and target are looked up on first use and then reused. SetLanguage
 * works in the other direction: it changes the current language, which raises that event.
 */
#include "localization/Localize.hpp"

#include "localization/Localization.hpp"
#include "localization/LocalizedAssets.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(Localize, "Host.Localize");
HOST_REGISTER_COMPONENT(SetLanguage, "Host.SetLanguage");

std::string LocalizedString::ToString() const {
    return Localization::Translate(mTerm);
}

void LocalizedString::Fields(FieldVisitor& v) {
    v.Field("mTerm", mTerm);
}

void Localize::Fields(FieldVisitor& v) {
    // These names are the keys of the serialised data, so renaming one cuts it off from stored
    // values.
    v.Field("mTerm", mTerm);
    v.Field("mTermSecondary", mTermSecondary);
}

void Localize::OnEnable() {
    token_ = Localization::OnLocalize().Subscribe([this] { OnLocalize(); });
    // Catches up at once with changes of language made while the component was disabled.
    OnLocalize();
}

void Localize::OnDisable() {
    // The subscription captures this component's pointer, so it must not outlast the enabled
    // period.
    Localization::OnLocalize().Unsubscribe(token_);
}

void Localize::SetTerm(std::string primary, std::string secondary) {
    mTerm = std::move(primary);
    mTermSecondary = std::move(secondary);
    OnLocalize();
}

namespace {
// A text term gives its translation (fixed for right-to-left when the adapter allows it); an asset term
// gives the name of the asset held under it.
std::string TranslationOf(const std::string& term, TermType type, bool allowRightToLeft) {
    if (term.empty() || type == TermType::None)
        return {};
    if (type == TermType::Text)
        return Localization::Translate(term, allowRightToLeft);
    // Unlike the text case, a missing asset term gives an empty name without a warning.
    auto name = Localization::TryTranslate(term);
    return name ? *name : std::string();
}
} // namespace

bool Localize::OnLocalize() {
    // The adapter is found again by its stored name. If the target or the adapter is gone, the
    // search below starts afresh.
    const ILocalizeTarget* adapter = target_ ? LocalizeTargets::Find(targetName_) : nullptr;
    if (!adapter) {
        auto match = LocalizeTargets::FindFor(GetObject(), this);
        if (!match) {
            target_ = {};
            return false;
        }
        target_ = Ref<Component>(match.component);
        targetName_ = match.target->Name();
        adapter = match.target.get();
        // Without terms of its own it takes the target's, once: later the target shows translations.
        std::string ownPrimary, ownSecondary;
        adapter->GetFinalTerms(*match.component, ownPrimary, ownSecondary);
        // Only empty terms are filled in, so terms set earlier survive a new search for a target.
        if (mTerm.empty())
            mTerm = ownPrimary;
        if (mTermSecondary.empty())
            mTermSecondary = ownSecondary;
    }
    // The right-to-left fix applies to the primary text alone; the secondary always goes out in
    // its stored order.
    adapter->DoLocalize(*target_.Get(), TranslationOf(mTerm, adapter->PrimaryTermType(), adapter->AllowRightToLeft()),
                        TranslationOf(mTermSecondary, adapter->SecondaryTermType(), false));
    return true;
}

bool SetLanguage::ApplyLanguage() const {
    // Needed because SetCurrentLanguage on its own would also accept a disabled language.
    if (!Localization::HasLanguage(_Language))
        return false;
    return Localization::SetCurrentLanguage(_Language);
}

void SetLanguage::Fields(FieldVisitor& v) {
    v.Field("_Language", _Language);
}

} // namespace host
