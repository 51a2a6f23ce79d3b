/*
 * Registers the component and passes its text, but not its font, to visitors.
 */
#include "render/TextMesh.hpp"

#include "registry/ComponentRegistry.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {

void TextMesh::Fields(FieldVisitor& v) {
    v.Field("text", text);
}

HOST_REGISTER_COMPONENT(TextMesh, "Host.TextMesh");

} // namespace host
