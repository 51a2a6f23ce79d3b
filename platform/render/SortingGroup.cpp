/*
 * Registers the sorting component under its type name and passes its order and layer fields to a
 * visitor.
 */
#include "render/SortingGroup.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

HOST_REGISTER_COMPONENT(SortingGroup, "Host.SortingGroup");

void SortingGroup::Fields(FieldVisitor& v) {
    v.Field("sortingOrder", sortingOrder);
    v.Field("sortingLayerName", sortingLayerName);
    v.Field("sortingLayerID", sortingLayerID);
}

} // namespace host
