/*
 * Passes a sprite's name, pixel size and scale to a field visitor.
 */
#include "render/Sprite.hpp"

#include "registry/FieldVisitor.hpp"

namespace host {

void Sprite::Fields(FieldVisitor& v) {
    v.Field("name", name);
    v.Field("pixelSize", pixelSize);
    v.Field("pixelsPerUnit", pixelsPerUnit);
}

} // namespace host
