#pragma once
#include <string>
#include <vector>

#include "app/catalogue/cataloguesession/CatalogueLists.hpp"
#include "app/config/RemoteConfigValues.hpp"
#include "objects/Component.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// In "Preload": brings the app up. From its first frame it starts the catalogue's preparation, the refresh
// of the localisation sources and the packaged top banner without waiting for them, loads the interface
// scenes one after another, switches the app camera on, shows the intro screen and unloads "Preload".
class LoadSequence : public host::Component {
public:
    static constexpr const char* PreloadSceneName = "Preload";

    std::vector<std::string> sceneNames;

    // Waits for the catalogue, then prepares what the first screens need: the interface language (one of
    // the enabled languages, copied to the book session), the analytics sink, the intro title's bundle, the
    // first covers, the cover views' pool, the first top banner and the other covers.
    static host::Task<void> LoadFirebase();
    static host::Task<void> UpdateLocalizationSourcesAsync();

    // The titles whose covers the collection shows first: of the first three categories by sort index, the
    // first four titles each with a cover, each title once, in that order.
    static std::vector<std::shared_ptr<Backend::TitleData>> FirstCoverTitles(const CategoryList& categories);
    // The current language becomes the first one the configuration enables unless it is enabled (kept when
    // it enables none), and the book session reads in it.
    static void FixLanguage(const Backend::RemoteConfigValues& config);

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    static host::Task<void> Run(std::vector<std::string> scenes);
};

} // namespace Orlind::App
