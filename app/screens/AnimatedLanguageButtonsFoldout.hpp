#pragma once
#include <functional>
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "math/Math.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tween/Tween.hpp"

namespace host {
class AspectRatioFitter;
class RectTransform;
class SceneObject;
class Toggle;
} // namespace host

namespace Orlind::App {

class LanguageButton;

// A flag that folds out a strip of further flags, one per language that can be chosen: in app mode every
// interface language (German always among them on the collection screen), in title mode the selected
// title's languages. The strip grows and shrinks at 1000 units a second in `foldoutDir`.
class AnimatedLanguageButtonsFoldout : public host::Component {
public:
    using ChangeLanguageDelegate = std::function<void()>;
    static constexpr float UnitsPerSecond = 1000.0f;

    host::Ref<host::SceneObject> revealedButtonsGroup;
    host::Ref<host::Toggle> toggleButton;
    // True: shows all languages, false: shows only the languages for the current book.
    bool applyGeneralAppLanguage = true;
    host::Vector2 foldoutDir{0, 1};
    host::Ref<host::AspectRatioFitter> dynamicFoldoutAspect;
    host::Ref<host::RectTransform> dynamicFoldoutHolder;
    host::Ref<host::RectTransform> dynamicFoldoutRect;
    host::Ref<LanguageButton> requiredFlagButton;
    // The packaged template of one flag button.
    std::string languageButtonPrefab;
    bool isDetailsPage = false;
    host::Vector2 defaultPositionFoldoutRect{};
    host::Ref<host::SceneObject> backgroundBlur;
    bool landscape = false;

    // Raised after a language was chosen in any fold-out; null without a runtime.
    static host::Event<>* OnLanguageChanged();

    // The languages the strip offers now, in the service's order, without the current one.
    std::vector<std::string> Languages();
    void ToggleLanguageMenu(bool isOn);
    void RevealLanguageButtons();
    void HideLanguageButtons();
    void ChangeLanguage();
    // The target of the running (or last) animation, in languages shown; 0 when shut.
    int AnimationTarget() const { return animationTarget_; }

    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void AnimateTo(int t);
    float Unit() const;

    host::EventToken toggleToken_;
    host::Tween animation_;
    int animationTarget_ = 0;
};

} // namespace Orlind::App
