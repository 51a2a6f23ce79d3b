#pragma once
#include <string>
#include <string_view>

#include "engine/session/BoolSaveDataContainer.hpp"
#include "engine/session/FloatSaveDataContainer.hpp"
#include "engine/session/IntSaveDataContainer.hpp"
#include "engine/session/StringSaveDataContainer.hpp"
#include "engine/session/UnreadableSavedStateError.hpp"

namespace Wendle::Engine {

// The saved state of a reading session: four typed containers of values by key.
class SaveDataContainerCollection {
public:
    BoolSaveDataContainer bools;
    IntSaveDataContainer ints;
    FloatSaveDataContainer floats;
    StringSaveDataContainer strings;

    // Compact JSON: {"bools":{"keys":[...],"values":[...]},"ints":...,"floats":...,"strings":...}.
    // Floats that are not finite are written as the strings "NaN", "Infinity" and "-Infinity".
    std::string ToJson() const;

    // Reads what ToJson writes. A container or list that the text lacks reads as empty. Throws
    // UnreadableSavedStateError for text that is not JSON, members of the wrong type, numbers out of
    // their type's range, and keys and values of unequal length.
    static SaveDataContainerCollection FromJson(std::string_view json);

    bool operator==(const SaveDataContainerCollection&) const = default;
};

} // namespace Wendle::Engine
