#pragma once
#include "ScriptRunner.hpp"

// The script lines of `orlind run` beside the shared ones: `expect screen "NAME"`, the active screen by its
// class name or its object's name, once no switch is under way.
ScriptRunner::Commands AppScriptCommands(ScriptRunner& runner);
