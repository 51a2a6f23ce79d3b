#pragma once
#include <string_view>

namespace host {
class SceneObject;
}

// Names and paths in script lines may be patterns, so that one script reads the same on every device and
// in every mode: in a name, `*` stands for any run of characters ("*Layout" names "PhoneLandscapeLayout" and
// "TabletPortraitLayout"); a whole name `**` stands for any number of names ("Canvas/**/MainButton").

// Whether `name` matches the one-name pattern `pattern` (`*` as any run of characters).
bool NameMatches(std::string_view pattern, std::string_view name);

// The first active object, in load and hierarchy order, whose path from its root matches `pattern` (a pattern
// of one name: whose name matches it, at any depth); without a `*`, the object the world finds by that name
// or path. Null when none does.
host::SceneObject* FindObjectByPattern(std::string_view pattern);
