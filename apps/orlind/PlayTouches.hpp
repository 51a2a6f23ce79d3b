#pragma once
#include <string>
#include <vector>

#include "errors/Result.hpp"

namespace host {
class Runtime;
}

// Script lines of `orlind play` that feed fingers through the touch and gesture path, in screen pixels from
// the bottom-left corner and seconds on the virtual clock:
//   tap X Y                  one finger down and up
//   hold X Y T               one finger down at (X, Y) for T seconds, then up
//   touch ID PHASE X Y       one finger's phase: down, move or up; then one frame
//   drag X1 Y1 X2 Y2 T       one finger from the first point to the second over T seconds
//   pinch X Y SCALE T        two fingers about (X, Y) whose distance grows by SCALE over T seconds
//   swipe left|right|up|down one finger across the screen that way (left turns to the next page)
//   pull down|up             two fingers side by side from near the top down a third of the screen (or up
//                            again): the title menu's pull
bool IsTouchCommand(const std::string& command);
// Runs one such line; refused, with the reason, when its arguments are not valid.
host::Result<> RunTouchCommand(const std::vector<std::string>& words, host::Runtime& runtime);
// The book-wide zoom and pan as `dump` prints them.
std::string DescribeZoom();
