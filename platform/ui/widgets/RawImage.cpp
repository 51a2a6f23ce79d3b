/*
 * Adds the texture path and UV rectangle to the fields that Graphic serializes.
 */
#include "ui/widgets/RawImage.hpp"

#include "registry/ComponentRegistry.hpp"

namespace host {

HOST_REGISTER_COMPONENT(RawImage, "Host.RawImage");

void RawImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    v.Field("texture", texturePath);
    v.Field("uvRect", uvRect);
}

} // namespace host
