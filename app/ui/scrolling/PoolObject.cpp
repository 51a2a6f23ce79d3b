/*
 * Registers the pool marker component and exposes its pool name and free flag as fields.
 */
#include "app/ui/scrolling/PoolObject.hpp"

#include "registry/ComponentRegistry.hpp"

namespace Orlind::App::Scrolling {

HOST_REGISTER_COMPONENT(PoolObject, "PoolObject");

void PoolObject::Fields(host::FieldVisitor& v) {
    v.Field("poolName", poolName);
    v.Field("isPooled", isPooled);
}

} // namespace Orlind::App::Scrolling
