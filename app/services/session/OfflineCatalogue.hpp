#pragma once
#include <functional>

#include "app/services/session/CatalogueLists.hpp"

namespace Orlind::App {

// What the loader shows when the device has no network: titles whose bundles are on the device, with their
// bundle metadata, and each title's RuntimeContentMetaData already linked. The session validates them.
struct OfflineCatalogue {
    TitleList titles;
    ContentMap content;
};

// Builds the offline catalogue; throws when it cannot be read, and the catalogue is then left as it was.
using OfflineCatalogueSource = std::function<OfflineCatalogue()>;

} // namespace Orlind::App
