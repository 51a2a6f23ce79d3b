/*
 * Folds a strip of language flags in and out of a toggle button. Switching the toggle on builds
 * the language list, matches the holder's buttons to it, gives the last language to a fixed flag
 * and animates the strip to the list's length; switching it off animates to length 0. Lengths are
 * counted in units, the strip's size across its direction. A flag's callback raises the shared
 * language event and folds the strip in. Start must record the resting position before a downward
 * strip moves, since its offsets are measured from there.
 */
#include "app/screens/AnimatedLanguageButtonsFoldout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/screens/CategoryView.hpp"
#include "app/screens/ScreenNavigation.hpp"
#include "app/ui/language/LanguageButton.hpp"
#include "app/ui/language/LanguageWidgetsState.hpp"
#include "app/ui/language/LocalizationUtility.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "registry/ComponentRegistry.hpp"
#include "tween/Tweens.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/widgets/Toggle.hpp"

namespace Orlind::App {

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

// Removes "de" from the remote configuration's enabled languages until it is next loaded: a new record
// that the session holds in place of the loaded one, so that the built-in defaults stay as they are.
void HideGermanUntilNextLoad() {
    auto config = Session::RemoteConfig();
    // Does nothing once "de" is gone, so repeated calls do not keep replacing the record. The
    // configuration lists codes such as "de", while the language lists below use names such as
    // "german".
    if (!config || !Contains(config->EnabledLanguages, "de"))
        return;
    auto changed = std::make_shared<Backend::RemoteConfigValues>(*config);
    std::erase(changed->EnabledLanguages, std::string("de"));
    Session::SetRemoteConfig(std::move(changed));
}

} // namespace

// Null when there is no shared widget state, so callers test the result before raising or
// subscribing.
host::Event<>* AnimatedLanguageButtonsFoldout::OnLanguageChanged() {
    auto* state = LanguageWidgetsState::Get();
    return state ? &state->foldoutLanguageChanged : nullptr;
}

void AnimatedLanguageButtonsFoldout::Fields(host::FieldVisitor& v) {
    v.Field("revealedButtonsGroup", revealedButtonsGroup);
    v.Field("toggleButton", toggleButton);
    v.Field("applyGeneralAppLanguage", applyGeneralAppLanguage);
    v.Field("foldoutDir", foldoutDir);
    v.Field("dynamicFoldoutAspect", dynamicFoldoutAspect);
    v.Field("dynamicFoldoutHolder", dynamicFoldoutHolder);
    v.Field("dynamicFoldoutRect", dynamicFoldoutRect);
    v.Field("requiredFlagButton", requiredFlagButton);
    v.Field("languageButtonPrefab", languageButtonPrefab);
    v.Field("isDetailsPage", isDetailsPage);
    v.Field("defaultPositionFoldoutRect", defaultPositionFoldoutRect);
    v.Field("backgroundBlur", backgroundBlur);
    v.Field("landscape", landscape);
}

// The side of one flag slot: the height of a horizontal strip, the width of a vertical one. A
// downward strip 80 wide has a unit of 80. Without a rectangle it is 0.
float AnimatedLanguageButtonsFoldout::Unit() const {
    auto* rect = dynamicFoldoutRect.Get();
    if (!rect)
        return 0;
    return foldoutDir.x != 0 ? rect->Size().y : rect->Size().x;
}

void AnimatedLanguageButtonsFoldout::OnEnable() {
    host::Ref<AnimatedLanguageButtonsFoldout> self(this);
    if (auto* toggle = toggleButton.Get()) {
        // Set silently, because a notification would start the folding animation during setup.
        toggle->SetIsOnWithoutNotify(false);
        toggleToken_ = toggle->onValueChanged.Subscribe([self](bool isOn) {
            if (auto* f = self.Get())
                f->ToggleLanguageMenu(isOn);
        });
    }
    if (auto* group = revealedButtonsGroup.Get())
        group->SetActive(false);
    if (auto* rect = dynamicFoldoutRect.Get()) {
        const float a = Unit();
        // The folded size is half a unit, signed against the direction. With a unit of 80 an
        // upward strip gets a height of -40, the value AnimateTo(0) also ends at, and a downward
        // one gets 40.
        rect->SetSizeDelta({foldoutDir.x * (-0.5f * a), foldoutDir.y * (-0.5f * a)});
    }
    animationTarget_ = 0;
}

void AnimatedLanguageButtonsFoldout::OnDisable() {
    if (auto* toggle = toggleButton.Get())
        toggle->onValueChanged.Unsubscribe(toggleToken_);
}

// Records the resting position that downward strips are offset from, and looks for a blur among
// the strip's siblings. If none has that name, the field keeps its value.
void AnimatedLanguageButtonsFoldout::Start() {
    auto* rect = dynamicFoldoutRect.Get();
    if (!rect)
        return;
    defaultPositionFoldoutRect = rect->AnchoredPosition();
    if (auto* parent = rect->GetObject().Parent())
        for (auto* sibling : parent->Children())
            if (sibling != &rect->GetObject() && sibling->Name() == "BackgroundBlur") {
                backgroundBlur = host::Ref<host::SceneObject>(sibling);
                break;
            }
}

void AnimatedLanguageButtonsFoldout::ToggleLanguageMenu(bool isOn) {
    if (isOn) {
        Screens::UISoundPlayer::Play(
            Screens::UISoundPlayer::GetCategoryFromLanguage(host::Localization::CurrentLanguage()));
        RevealLanguageButtons();
    } else {
        HideLanguageButtons();
    }
}

// Builds the languages to offer, without duplicates and in the order of the enabled languages.
// With applyGeneralAppLanguage the enabled and whitelisted ones count; otherwise the selected
// title must also have a translation, so no selected title gives an empty list.
std::vector<std::string> AnimatedLanguageButtonsFoldout::Languages() {
    // The details screen leaves German out of every later list while the remote configuration says so.
    if (!applyGeneralAppLanguage && isDetailsPage && Session::RemoteConfig() &&
        Session::RemoteConfig()->HideGerman == "german")
        HideGermanUntilNextLoad();
    // Fetched after the step above, which may just have replaced the remote configuration.
    const std::vector<std::string> whitelist = LocalizationUtility::GetWhitelistedTranslations();
    std::vector<std::string> list;
    if (applyGeneralAppLanguage) {
        for (const auto& name : host::Localization::EnabledLanguages())
            if (Contains(whitelist, name) && !Contains(list, name))
                list.push_back(name);
        if (!isDetailsPage) {
            const bool hasGerman = Contains(whitelist, "german");
            host::Log::Info(std::string("GERMAN POWER") + (hasGerman ? "True" : "False"));
            // Outside the details page German is offered even when the whitelist lacks it. Added
            // at the end, it lands on the fixed last flag.
            if (!hasGerman && !Contains(list, "german"))
                list.push_back("german");
        }
    } else {
        std::vector<std::string> titleLanguages;
        // Translations are keyed by code, so each is turned into a name before it is compared with
        // the enabled languages.
        if (auto title = Session::SelectedTitle(); title && title->Translations)
            for (const auto& [code, translation] : *title->Translations)
                titleLanguages.push_back(host::Localization::GetLanguageFromCode(code));
        for (const auto& name : host::Localization::EnabledLanguages())
            if (!name.empty() && Contains(titleLanguages, name) && Contains(whitelist, name) && !Contains(list, name))
                list.push_back(name);
    }
    // Comes last so that it also removes a German entry added above. If the current language was
    // the only one, the list ends up empty and nothing unfolds.
    std::erase(list, host::Localization::CurrentLanguage());
    return list;
}

void AnimatedLanguageButtonsFoldout::RevealLanguageButtons() {
    const std::vector<std::string> list = Languages();
    if (list.empty())
        return;
    auto* holder = dynamicFoldoutHolder.Get();
    auto* required = requiredFlagButton.Get();
    if (!holder || !required) {
        host::Log::Error("The language fold-out on '" + GetObject().Name() + "' has no flag holder or no last flag.");
        return;
    }
    // The last language belongs to requiredFlagButton, which is not counted among the holder's
    // children: three languages need two buttons in the holder.
    const size_t extra = list.size() - 1;
    // A copy, because detaching children below changes the list being walked.
    std::vector<host::SceneObject*> children(holder->GetObject().Children().begin(),
                                             holder->GetObject().Children().end());
    for (size_t i = extra; i < children.size(); ++i) {
        // Detached first, so the holder no longer counts the button even if its destruction comes
        // later.
        children[i]->SetParent(nullptr);
        host::Destroy(children[i]);
    }
    children.resize(std::min(children.size(), extra));
    while (children.size() < extra) {
        auto* made = Screens::InstantiateTemplate(languageButtonPrefab, holder->GetObject());
        // Stops before anything is shown; buttons already made stay in the holder and are reused
        // the next time.
        if (!made)
            return;
        children.push_back(made);
    }
    host::Ref<AnimatedLanguageButtonsFoldout> self(this);
    auto callback = [self] {
        if (auto* f = self.Get())
            f->ChangeLanguage();
    };
    for (size_t i = 0; i < extra; ++i) {
        auto* button = children[i]->GetComponent<LanguageButton>();
        if (!button) {
            host::Log::Error("The flag template '" + languageButtonPrefab + "' has no language button.");
            continue;
        }
        button->SetLanguage(list[i]);
        button->SetCallback(callback);
    }
    required->SetLanguage(list.back());
    required->SetCallback(callback);

    if (auto* fitter = dynamicFoldoutAspect.Get()) {
        const float slots = static_cast<float>(extra);
        // The ratio is width to height: two flags give 0.5 in a column and 2 in a row. With a
        // single language slots is 0, and the smallest positive float keeps the division finite.
        if (foldoutDir.x == 0)
            fitter->SetAspectRatio(1.0f / std::max(std::numeric_limits<float>::min(), slots));
        else if (foldoutDir.y == 0)
            fitter->SetAspectRatio(slots);
    }
    // Counts the fixed flag as well, so the length is the whole list and not just the holder's
    // buttons.
    AnimateTo(static_cast<int>(list.size()));
}

void AnimatedLanguageButtonsFoldout::HideLanguageButtons() {
    // Silent, because a notification would come back through ToggleLanguageMenu into this method.
    if (auto* toggle = toggleButton.Get())
        toggle->SetIsOnWithoutNotify(false);
    AnimateTo(0);
}

// Animates the strip to a length of t units; 0 folds it in.
void AnimatedLanguageButtonsFoldout::AnimateTo(int t) {
    auto* rect = dynamicFoldoutRect.Get();
    if (!rect)
        return;
    // Shown for folding in as well, since the flags must stay visible until the animation ends.
    if (auto* group = revealedButtonsGroup.Get())
        group->SetActive(true);
    const float a = Unit();
    const float tf = static_cast<float>(t);
    host::Vector2 start{0, 0};
    host::Vector2 end{0, 0};
    // Upward strips start from the current size, so reversing halfway does not jump. With a unit
    // of 80, three languages end at 80 * 2.5 = 200 and folding in ends at -40.
    if (foldoutDir.y == 1) {
        start = rect->SizeDelta();
        end = {a * (tf - 0.5f) * foldoutDir.x, a * (tf - 0.5f)};
    } else if (foldoutDir.y == -1) {
        start = {0, a * (tf - 0.5f)};
        // Downward strips start from the target length and end at the current size with its height
        // made non-positive. With a unit of 80 and three languages, the first unfolding runs from
        // 200 to -40, as the height of 40 set on enable is flipped.
        const float d = rect->SizeDelta().y > 0 ? -1.0f : 1.0f;
        end = {rect->SizeDelta().x * d, rect->SizeDelta().y * d};
    }
    // A folding animation left running would compete for the size, and its completion could hide
    // the group just shown again.
    animation_.Kill(false);
    // The offset is taken from the recorded position, so it does not add up over repeated toggles.
    // Three languages at a unit of 80 move the strip by -80, and t = 0 moves it by +160.
    if (foldoutDir.y == -1)
        rect->SetAnchoredPosition({defaultPositionFoldoutRect.x, defaultPositionFoldoutRect.y - a * (tf - 2)});
    if (auto* blur = backgroundBlur.Get())
        if (auto* blurRect = blur->GetComponent<host::RectTransform>())
            blurRect->SetSizeWithCurrentAnchors(1, a * (tf + 1));

    animationTarget_ = t;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    // Duration follows distance, so long and short lists move at the same speed; from -40 to 200
    // is 240 units of travel.
    const double duration = std::sqrt(dx * dx + dy * dy) / UnitsPerSecond;
    host::Ref<host::RectTransform> target(rect);
    host::Ref<AnimatedLanguageButtonsFoldout> self(this);
    animation_ =
        host::Tweens::Value(*rect, 0.0f, 1.0f, duration,
                            [target, start, end](float k) {
                                if (auto* r = target.Get())
                                    r->SetSizeDelta({start.x + (end.x - start.x) * k, start.y + (end.y - start.y) * k});
                            })
            .SetEase(host::Ease::Linear)
            .OnComplete([self, t] {
                // The group is hidden only after folding in, when the flags have finished moving.
                // Completing an unfolding leaves it visible.
                auto* f = self.Get();
                if (f && t == 0)
                    if (auto* group = f->revealedButtonsGroup.Get())
                        group->SetActive(false);
            });
}

// Run by every flag, the fixed one included. Downward strips and landscape layouts go to the
// collection screen before the listeners hear of the change, and the strip folds in last.
void AnimatedLanguageButtonsFoldout::ChangeLanguage() {
    if ((foldoutDir.x == 0 && foldoutDir.y == -1) || landscape)
        Screens::ScreenNavigation::GoToCollection();
    if (auto* changed = OnLanguageChanged(); changed && changed->HasSubscribers())
        changed->Raise();
    HideLanguageButtons();
}

HOST_REGISTER_COMPONENT(AnimatedLanguageButtonsFoldout, "Orlind.App.AnimatedLanguageButtonsFoldout");

} // namespace Orlind::App
