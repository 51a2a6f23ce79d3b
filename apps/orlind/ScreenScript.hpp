#pragma once
#include <string>

#include "ScriptRunner.hpp"

namespace host {
class RichTextLabel;
}

// The script lines that read the interface, shared by `orlind run` and `orlind play`:
// - `dump screen`: the active screen (its path and rectangle), the safe area, and on every shown canvas,
//   topmost last, each visible label's path, rectangle and text and each interactable button's path and
//   rectangle. Rectangles are screen pixels from the bottom-left corner: x y width height.
// - `expect text "PATH" "TEXT"`: the label at PATH shows TEXT as laid out (after wrapping and cutting;
//   a line break reads as \n).
// - `tap cover "ID"`: a tap on the first shown cover of the title (the cover `dump screen` names by ID), at
//   the centre of its part on the screen.
// Paths may be patterns (PathPattern.hpp).
ScriptRunner::Commands ScreenScriptCommands(ScriptRunner& runner);

// A label's text as laid out, with line breaks as \n.
std::string LaidOutText(host::RichTextLabel& label);
