#include "AppScript.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "app/ui/screens/ScreenBase.hpp"
#include "app/ui/screens/Transition.hpp"
#include "app/ui/themes/ToggleButton.hpp"
#include "device/Device.hpp"
#include "objects/HierarchyWalk.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "text/Text.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using Orlind::App::ToggleButton;
using Orlind::App::Screens::ScreenBase;
using Orlind::App::Screens::Transition;

namespace {

int ExpectScreen(ScriptRunner& runner, const std::string& name, int line) {
    ScreenBase* screen = ScreenBase::ActiveScreen();
    const Transition* curtain = Transition::Find();
    const bool shown = screen && screen->GetObject().ActiveInHierarchy() && (!curtain || curtain->Alpha() < 1);
    if (shown && (screen->ClassName() == name || screen->GetObject().Name() == name))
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

// A colour as #RRGGBBAA.
std::string Hex(const host::Color& c) {
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    char text[10];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return text;
}

// The active screen's shown objects, one a line: the path, a label's text, a switch's state, a picture's sprite.
int DumpScreen(ScriptRunner& runner, int line) {
    ScreenBase* screen = ScreenBase::ActiveScreen();
    if (!screen)
        return runner.Fail(line, "dump screen needs an active screen; none is.");
    auto& out = runner.Out();
    out << "screen " << screen->ClassName() << " (\"" << screen->GetObject().Name() << "\")\n";
    host::WalkHierarchy(
        screen->GetObject(), host::WalkOrder::ParentFirst,
        [](const host::SceneObject& o) { return o.ActiveInHierarchy(); },
        [&out](host::SceneObject& o) {
            out << "  " << o.Path();
            if (auto* label = o.GetComponent<host::RichTextLabel>())
                out << " text \"" << host::text::Excerpt(label->text) << "\"";
            if (auto* toggle = o.GetComponent<ToggleButton>()) {
                const auto* on = toggle->OnButton.Get();
                out << " switch " << (on && on->ActiveSelf() ? "on" : "off");
            }
            if (auto* image = o.GetComponent<host::Image>()) {
                out << " colour " << Hex(image->GetColor());
                if (image->GetSprite())
                    out << " sprite " << image->GetSprite()->name;
            }
            out << "\n";
        });
    return 0;
}

} // namespace

ScriptRunner::Commands AppScriptCommands(ScriptRunner& runner) {
    return [&runner](const std::vector<std::string>& words, int line) -> std::optional<int> {
        if (words.size() == 3 && words[0] == "expect" && words[1] == "screen")
            return ExpectScreen(runner, words[2], line);
        if (words.size() == 3 && words[0] == "expect" && words[1] == "text")
            return ExpectText(runner, words[2], line);
        if (words.size() == 2 && words[0] == "dump" && words[1] == "screen")
            return DumpScreen(runner, line);
        return std::nullopt;
    };
}

void EchoOpenedAddresses(std::ostream& out) {
    host::Device::URLOpened().Subscribe(
        [&out](const std::string& address) { out << "Opened address: " << address << "\n"; });
}
