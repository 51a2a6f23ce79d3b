#pragma once
#include <string>

#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "ui/RectTransform.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::UI {

// A bar filled from the left: its right anchor is the amount. A counter-scaled child keeps the full bar's
// width, so that a picture inside is clipped rather than squeezed.
class ProgressBar : public host::Component {
public:
    host::Ref<host::RectTransform> counterScaledChild;

    void Fields(host::FieldVisitor& v) override;
    // `amount` from 0 to 1; outside that range (or not a number) it is clamped.
    void SetFilledAmount(float amount);
};

// The words of the info bubble's messages.
class BubbleMessagesFormatter {
public:
    static std::string DownloadComplete(const std::string& title) { return title + " download complete"; }
};

// An info bubble: any code raises one with showInfoBubble; each manager shows the text in its bubble for
// `ShowSeconds` and hides it again. A newer message replaces the shown one and gets the full time.
class BubbleNotificationManager : public host::Component {
public:
    static constexpr float ShowSeconds = 35;

    host::Ref<host::RichTextLabel> textContentGUI;
    host::Ref<host::SceneObject> bubbleContainer;

    void Fields(host::FieldVisitor& v) override;
    // Does nothing without a manager.
    static void showInfoBubble(const std::string& text);
    // The event managers listen to, owned by the running runtime (nullptr without one).
    static host::Event<const std::string&>* showInfoBubbleEnvent();

protected:
    void Start() override;
    void OnDestroy() override;
    bool KeepsTasksWhenDisabled() const override { return true; }

private:
    void Show(const std::string& text);
    host::FrameTask HideLater();
    host::EventToken token_;
    host::FrameTaskId hideTask_{};
};

} // namespace Orlind::App::UI
