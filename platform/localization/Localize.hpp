#pragma once
#include <string>

#include "event/Event.hpp"
#include "localization/LocalizeTargets.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"

namespace host {

class FieldVisitor;

// A text named by a translation term, serialised as {"mTerm": "..."}; its text is the term's translation in
// the current language at the time it is read.
struct LocalizedString {
    std::string mTerm;
    std::string ToString() const;
    bool IsSet() const { return !mTerm.empty(); }
    void Fields(FieldVisitor& v);
    bool operator==(const LocalizedString&) const = default;
};

// The localise component: applies the translations of its terms to one other component of its object
// (the target, through the first adapter of the highest priority that accepts a component there) when it
// is enabled, when its term changes and on every localise event, in the same frame. With no term of its
// own it uses the terms the target carries.
class Localize : public Component {
public:
    std::string mTerm;
    std::string mTermSecondary;

    // Sets the term and localises at once.
    void SetTerm(std::string primary, std::string secondary = {});
    // Applies the translations now; false when there is no target.
    bool OnLocalize();
    // The adapter and component it localises; empty before it first looked for them.
    Component* Target() const { return target_.Get(); }

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<Component> target_;
    std::string targetName_;
    EventToken token_;
};

// The language-setter component: holds a language name, and applies it when asked (a button's click).
class SetLanguage : public Component {
public:
    std::string _Language;
    // False (and nothing changes) when the service does not have the language.
    bool ApplyLanguage() const;
    void Fields(FieldVisitor& v) override;
};

} // namespace host
