/*
 * Binds a title's last two words: "The Red Fox" keeps its first space, and a single word is
 * unchanged.
 */
#include "app/catalogue/records/TranslationData.hpp"

namespace Orlind::App::Backend {

std::string TranslationData::TitleNoBastard() const {
    size_t space = Title.rfind(' ');
    if (space == std::string::npos)
        return Title;
    return Title.substr(0, space) + "\xC2\xA0" + Title.substr(space + 1);
}

} // namespace Orlind::App::Backend
