/*
 * Supplies the script runner with a handler for the favourite lines. It answers nullopt for a line
 * that is not its own and the runner's failure result for an unknown title. A successful change
 * returns 0 after logging the titles now marked.
 */
#include "FavouriteScript.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "log/Log.hpp"
#include "text/Text.hpp"

namespace {

using Orlind::App::Favourites;
using Orlind::App::Session;

void LogFavourites() {
    std::string ids;
    if (auto titles = Session::TitleMetaData())
        for (auto& title : *titles)
            if (Favourites::IsFavourite(title))
                ids += (ids.empty() ? "" : ", ") + title->Id;
    host::Log::Info("Favourite titles: " + (ids.empty() ? std::string("none") : ids) + ".");
}

} // namespace

ScriptRunner::Commands FavouriteScriptCommands(ScriptRunner& runner) {
    // Keeps a reference to the runner, which must outlive the returned handler.
    return [&runner](const std::vector<std::string>& words, int line) -> std::optional<int> {
        const std::string& command = words[0];
        if (!((command == "favourite" || command == "unfavourite") && words.size() == 2))
            return std::nullopt;
        auto title = Session::GetById(Session::TitleMetaData(), words[1]);
        if (!title)
            return runner.Fail(line, "the catalogue has no title \"" + host::text::Excerpt(words[1]) + "\".");
        Favourites::SetFavouriteStatus(title, command == "favourite");
        LogFavourites();
        return 0;
    };
}
