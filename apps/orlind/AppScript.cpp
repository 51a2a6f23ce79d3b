#include "AppScript.hpp"

#include <ostream>

#include "app/ui/screens/ScreenBase.hpp"
#include "app/ui/screens/Transition.hpp"
#include "device/Device.hpp"
#include "objects/SceneObject.hpp"

using Orlind::App::Screens::ScreenBase;
using Orlind::App::Screens::Transition;

ScriptRunner::Commands AppScriptCommands(ScriptRunner& runner) {
    return [&runner](const std::vector<std::string>& words, int line) -> std::optional<int> {
        if (!(words.size() == 3 && words[0] == "expect" && words[1] == "screen"))
            return std::nullopt;
        ScreenBase* screen = ScreenBase::ActiveScreen();
        const Transition* curtain = Transition::Find();
        const bool shown = screen && screen->GetObject().ActiveInHierarchy() && (!curtain || curtain->Alpha() < 1);
        if (shown && (screen->ClassName() == words[2] || screen->GetObject().Name() == words[2]))
            return 0;
        auto& err = runner.Err();
        err << "orlind: line " << line << ": expect screen \"" << words[2] << "\" failed: ";
        if (!screen)
            err << "no screen is active.\n";
        else if (!shown)
            err << "the screen " << screen->ClassName() << " (\"" << screen->GetObject().Name()
                << "\") is not shown yet.\n";
        else
            err << "the screen is " << screen->ClassName() << " (\"" << screen->GetObject().Name() << "\").\n";
        return 1;
    };
}

void EchoOpenedAddresses(std::ostream& out) {
    host::Device::URLOpened().Subscribe(
        [&out](const std::string& address) { out << "Opened address: " << address << "\n"; });
}
