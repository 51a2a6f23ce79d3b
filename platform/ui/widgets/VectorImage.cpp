/*
 * Visits the base graphic's fields first, then the sprite path; loads no sprite.
 */
#include "ui/widgets/VectorImage.hpp"

#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(VectorImage, "Host.VectorImage");

void VectorImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("sprite", spritePath);
}

} // namespace host
