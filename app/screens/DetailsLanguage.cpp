/*
 * Hands on the fold-out's event unchanged, sparing its subscribers the fold-out's own header.
 */
#include "app/screens/DetailsLanguage.hpp"

#include "app/screens/AnimatedLanguageButtonsFoldout.hpp"

namespace Orlind::App::Screens {

host::Event<>* DetailsLanguageChanged() {
    return AnimatedLanguageButtonsFoldout::OnLanguageChanged();
}

} // namespace Orlind::App::Screens
