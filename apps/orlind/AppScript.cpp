/*
 * Adds the app's own checks to the script runner and echoes the addresses the app opens.
 * AppScriptCommands hands out a function that recognises a line by its words and passes it to
 * ExpectScreen or ExpectText. Both look at the state of the moment without waiting, return 0 on a
 * match, and otherwise write what was found instead and return 1.
 */
#include "AppScript.hpp"

#include "PathPattern.hpp"

#include <ostream>

#include "app/ui/screenframework/ScreenBase.hpp"
#include "app/ui/screenframework/Transition.hpp"
#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "text/Text.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using Orlind::App::Screens::ScreenBase;
using Orlind::App::Screens::Transition;

namespace {

int ExpectScreen(ScriptRunner& runner, const std::string& name, int line) {
    ScreenBase* screen = ScreenBase::ActiveScreen();
    const Transition* curtain = Transition::Find();
    // A screen counts as shown only when its object is active and no transition covers it fully: a
    // curtain at alpha 0.9 passes, one at 1 does not.
    const bool shown = screen && screen->GetObject().ActiveInHierarchy() && (!curtain || curtain->Alpha() < 1);
    if (shown && (NameMatches(name, screen->ClassName()) || NameMatches(name, screen->GetObject().Name())))
        return 0;
    auto& err = runner.Err();
    err << "orlind: line " << line << ": expect screen \"" << name << "\" failed: ";
    if (!screen)
        err << "no screen is active.\n";
    else if (!shown)
        err << "the screen " << screen->ClassName() << " (\"" << screen->GetObject().Name()
            << "\") is not shown yet.\n";
    else
        err << "the screen is " << screen->ClassName() << " (\"" << screen->GetObject().Name() << "\").\n";
    return 1;
}

// The labels the user can read: enabled, on objects active in the hierarchy.
std::vector<host::RichTextLabel*> ShownLabels() {
    std::vector<host::RichTextLabel*> shown;
    for (auto* label : host::FindObjectsByType<host::RichTextLabel>(false))
        if (label->IsActiveAndEnabled())
            shown.push_back(label);
    return shown;
}

int ExpectText(ScriptRunner& runner, const std::string& text, int line) {
    const auto labels = ShownLabels();
    // The match is a case-sensitive substring of the full text; Excerpt is applied only to what
    // the message prints.
    for (auto* label : labels)
        if (label->text.find(text) != std::string::npos)
            return 0;
    auto& err = runner.Err();
    err << "orlind: line " << line << ": expect text \"" << host::text::Excerpt(text)
        << "\" failed: no shown label contains it; ";
    if (labels.empty())
        err << "none is shown.\n";
    else
        err << "they show:\n";
    for (auto* label : labels)
        err << "  " << label->GetObject().Path() << ": \"" << host::text::Excerpt(label->text) << "\"\n";
    return 1;
}

} // namespace

ScriptRunner::Commands AppScriptCommands(ScriptRunner& runner) {
    // The runner is captured by reference, so it must outlive the returned function. An empty
    // optional means the line is not one of these.
    return [&runner](const std::vector<std::string>& words, int line) -> std::optional<int> {
        if (words.size() == 3 && words[0] == "expect" && words[1] == "screen")
            return ExpectScreen(runner, words[2], line);
        if (words.size() == 3 && words[0] == "expect" && words[1] == "text")
            return ExpectText(runner, words[2], line);
        return std::nullopt;
    };
}

void EchoOpenedAddresses(std::ostream& out) {
    // `out` is captured by reference and must stay alive as long as the subscription can fire.
    host::Device::URLOpened().Subscribe(
        [&out](const std::string& address) { out << "Opened address: " << address << "\n"; });
}
