#pragma once
#include <string>

#include "objects/Component.hpp"

namespace host {

// Sorts the renderers below its object together, as one picture at its own order in a sorting layer.
class SortingGroup : public Component {
public:
    int sortingOrder = 0;
    std::string sortingLayerName = "Default";
    int sortingLayerID = 0;
    void Fields(FieldVisitor& v) override;
};

} // namespace host
