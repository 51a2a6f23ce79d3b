#pragma once
#include "ScriptRunner.hpp"

// The favourite lines of `orlind run` scripts, until the details screen marks favourites:
//   favourite "TITLE_ID"    mark a catalogue title as a favourite
//   unfavourite "TITLE_ID"  remove the mark
// Each logs the favourite titles of the catalogue as one line ("Favourite titles: ...") that scripts can expect.
ScriptRunner::Commands FavouriteScriptCommands(ScriptRunner& runner);
