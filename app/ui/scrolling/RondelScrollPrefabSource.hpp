#pragma once
#include <string>

#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class SceneObject;
}

namespace Orlind::App::Scrolling {

// Where a recycling scroll view takes its cells from: the template pool of the packaged template
// `prefabName`, made with `poolSize` clones (growing by doubling) when the first cell is asked for.
class RondelScrollPrefabSource {
public:
    std::string prefabName;
    int poolSize = 0;
    bool inited = false;

    void Fields(host::FieldVisitor& v);

    // An active cell, or none when the template is missing (logged by the pool).
    host::Ref<host::SceneObject> GetObject();
    // Tells the cell it goes back ("ScrollCellReturn") and returns it to its pool.
    void ReturnObject(host::SceneObject& cell);
};

} // namespace Orlind::App::Scrolling
