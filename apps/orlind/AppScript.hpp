#pragma once
#include "ScriptRunner.hpp"

// The script lines of `orlind run` beside the shared ones: `expect screen "NAME"`, the active screen by its
// class name or its object's name, once no switch is under way; `expect text "TEXT"`, a shown label that
// contains the text; `dump screen`, the active screen's shown objects with their texts, switches and pictures.
ScriptRunner::Commands AppScriptCommands(ScriptRunner& runner);
