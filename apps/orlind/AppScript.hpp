#pragma once
#include "ScriptRunner.hpp"

// The script lines of `orlind run` beside the shared ones: `expect screen "NAME"`, the active screen by its
// class name or its object's name (a name pattern, "CollectionScreen*"), once no switch is under way; `expect text
// "TEXT"`, some shown label that contains the text.
ScriptRunner::Commands AppScriptCommands(ScriptRunner& runner);

// Prints "Opened address: ADDRESS" on `out` for every external address the app opens while the current
// runtime lives: nothing is run for one.
void EchoOpenedAddresses(std::ostream& out);
