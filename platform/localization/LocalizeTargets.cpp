/*
 * Keeps a list of adapters, held per runtime, that write translations into components, and
 * supplies the two for text meshes and interface labels. An app start hook registers those two
 * through the same call as other adapters. FindFor goes through a priority-sorted copy of the list
 * and pairs an adapter with a component it accepts. Without a runtime state, registration does
 * nothing and the lookups come back empty.
 */
#include "localization/LocalizeTargets.hpp"

#include <algorithm>

#include "objects/SceneObject.hpp"
#include "render/TextMesh.hpp"
#include "runtime/AppStart.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace host {
namespace {
struct TargetsState {
    std::vector<std::shared_ptr<const ILocalizeTarget>> targets;
    EventToken keep;
    // The runtime's hooks own the state.
    static void Install(Runtime& runtime, const std::shared_ptr<TargetsState>& state) {
        // The callback does nothing when it runs. It is there for its capture: the hook's copy of
        // the shared pointer keeps the state alive.
        state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
    }
};

TargetsState* State() {
    return RuntimeLocal<TargetsState>::Get();
}

// The host's own text: a text mesh shows the main translation.
class TextMeshTarget : public ILocalizeTarget {
public:
    std::string Name() const override { return "TextMesh"; }
    int Priority() const override { return 0; }
    // The cast also succeeds for classes derived from TextMesh. GetFinalTerms and DoLocalize use
    // an unchecked static_cast, so they may be called only with a component accepted here.
    bool CanLocalize(const Component& c) const override { return dynamic_cast<const TextMesh*>(&c) != nullptr; }
    TermType PrimaryTermType() const override { return TermType::Text; }
    TermType SecondaryTermType() const override { return TermType::Font; }
    bool AllowRightToLeft() const override { return true; }
    void GetFinalTerms(const Component& c, std::string& primary, std::string& secondary) const override {
        primary = static_cast<const TextMesh&>(c).text;
        // Cleared so that a value left in the caller's string is not taken for a term of this
        // component.
        secondary.clear();
    }
    void DoLocalize(Component& c, const std::string& main, const std::string&) const override {
        static_cast<TextMesh&>(c).text = main;
    }
};

// An interface label shows the main translation, laid out again.
class RichTextLabelTarget : public ILocalizeTarget {
public:
    std::string Name() const override { return "RichTextLabel"; }
    int Priority() const override { return 0; }
    bool CanLocalize(const Component& c) const override { return dynamic_cast<const RichTextLabel*>(&c) != nullptr; }
    TermType PrimaryTermType() const override { return TermType::Text; }
    TermType SecondaryTermType() const override { return TermType::Font; }
    bool AllowRightToLeft() const override { return true; }
    void GetFinalTerms(const Component& c, std::string& primary, std::string& secondary) const override {
        primary = static_cast<const RichTextLabel&>(c).text;
        secondary.clear();
    }
    void DoLocalize(Component& c, const std::string& main, const std::string&) const override {
        static_cast<RichTextLabel&>(c).SetText(main);
    }
};

void RegisterHostTargets() {
    LocalizeTargets::Register(std::make_shared<TextMeshTarget>());
    LocalizeTargets::Register(std::make_shared<RichTextLabelTarget>());
}
HOST_APP_START_HOOK(RegisterHostTargets);
} // namespace

void LocalizeTargets::Register(std::shared_ptr<const ILocalizeTarget> target) {
    auto* s = State();
    if (!s || !target)
        return;
    // Names stay unique in the list. Replacing an adapter also moves it to the end: with TextMesh
    // and RichTextLabel registered, a new TextMesh adapter is asked after RichTextLabel, as both
    // have priority 0.
    std::erase_if(s->targets, [&](const auto& kept) { return kept->Name() == target->Name(); });
    s->targets.push_back(std::move(target));
}

// The pointer is borrowed from the list. Registering another adapter of that name drops the list's
// reference, so the pointer should not be kept across a registration.
const ILocalizeTarget* LocalizeTargets::Find(const std::string& name) {
    if (auto* s = State())
        for (const auto& target : s->targets)
            if (target->Name() == name)
                return target.get();
    return nullptr;
}

std::vector<std::shared_ptr<const ILocalizeTarget>> LocalizeTargets::All() {
    auto* s = State();
    if (!s)
        return {};
    // Sorting a copy leaves the registration order in the state intact, and the shared pointers
    // keep the adapters alive for the caller even if one is replaced meanwhile.
    auto sorted = s->targets;
    // The sort must be stable to keep registration order among equals: priorities 0, 5, 0 become
    // 5, then the first 0, then the second.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->Priority() > b->Priority(); });
    return sorted;
}

LocalizeTargets::Match LocalizeTargets::FindFor(const SceneObject& object, const Component* except) {
    const auto components = object.GetComponents();
    // Adapters form the outer loop, so priority outweighs component order: an adapter of priority
    // 5 that accepts the third component wins over one of priority 0 that accepts the first.
    for (const auto& target : All())
        for (Component* component : components)
            if (component != except && target->CanLocalize(*component))
                return Match{target, component};
    return {};
}

} // namespace host
