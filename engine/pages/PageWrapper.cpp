#include "engine/pages/PageWrapper.hpp"

#include "engine/pages/Page.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

void PageWrapper::Fields(host::FieldVisitor& v) {
    v.Field("index", index);
    v.Field("isFirst", isFirst);
    v.Field("name", name);
    v.Field("reachablePages", reachablePages);
}

} // namespace Wendle::Engine
