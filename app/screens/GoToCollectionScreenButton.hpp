/*
 * Binds the generic screen button to CollectionScreen and adds no behaviour of its own.
 */
#pragma once
#include "app/screens/CollectionScreen.hpp"
#include "app/ui/screenframework/GoToScreenButton.hpp"

namespace Orlind::App::Screens {

class GoToCollectionScreenButton : public GoToScreenButton<CollectionScreen> {};

} // namespace Orlind::App::Screens
