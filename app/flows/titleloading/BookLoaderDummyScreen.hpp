#pragma once
#include "app/ui/screenframework/Screen.hpp"

namespace Orlind::App {

// The empty screen that is active while a title plays: the app's screens are hidden behind it.
class BookLoaderDummyScreen : public Screens::Screen<BookLoaderDummyScreen> {
public:
    void OnScreenEnabled() override {}
    void OnScreenDisabled() override {}
};

} // namespace Orlind::App
