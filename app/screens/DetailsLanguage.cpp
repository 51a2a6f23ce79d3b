#include "app/screens/DetailsLanguage.hpp"

#include "app/ui/language/LanguageButtonList.hpp"

namespace Orlind::App::Screens {

host::Event<>* DetailsLanguageChanged() {
    return LanguageButtonList::OnLanguageChanged();
}

} // namespace Orlind::App::Screens
