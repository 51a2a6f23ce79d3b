// The app's own packaged resources: a flag and translated terms for every language of the sample
// catalogue, the icons and settings assets the screens load by name, all readable without a warning, and a
// short clip for every interface sound.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/ui/screenframework/UISoundPlayer.hpp"
#include "audio/AudioClip.hpp"
#include "files/Files.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "resources/Resources.hpp"
#include "runtime/Runtime.hpp"
#include "json/JsonReader.hpp"

namespace {

namespace fs = std::filesystem;
using host::Localization;

// Holds the packaged resources against the data that refers to them: language codes from the
// sample configuration, country names from the sample flags folder and clip paths from the
// interface scene. The names are read at run time and each is then loaded, so a new language, flag
// or sound without its resource fails here with no change to the tests. The fixture's log capture
// spans the runtime's whole life, which lets a test demand that nothing was reported.
const fs::path kSource(ORLIND_SOURCE_DIR);

class AppResources : public ::testing::Test {
protected:
    // The log capture is a member and already exists when this body creates the runtime, so
    // warnings during start-up count too. The runtime is optional because its options must be
    // filled in first.
    AppResources() {
        host::RuntimeOptions o;
        o.appResourcesFolder = (kSource / "app" / "resources").string();
        rt_.emplace(o);
    }
    host::LogCapture log_;
    std::optional<host::Runtime> rt_;
};

TEST_F(AppResources, EveryCatalogueLanguageHasAFlagAndEveryCountryFlagTermItsTranslations) {
    auto config = host::ReadJson(*host::files::ReadAll((kSource / "samples/cloud/remoteconfig.json").string()),
                                 host::json_limits::RemoteConfig, "remote configuration");
    std::vector<std::string> names;
    for (const auto& code : config["parameters"]["EnabledLanguages"]) {
        std::string name = Localization::GetLanguageFromCode(code.get<std::string>());
        // Stops here because an empty name would turn the next lookups into nonsense such as
        // "_flag". A language named "english" needs the sprite "english_flag".
        ASSERT_FALSE(name.empty()) << code;
        EXPECT_TRUE(Localization::HasLanguage(name));
        EXPECT_TRUE(host::Resources::LoadSprite(name + "_flag")) << name;
        names.push_back(name);
    }
    std::vector<std::string> countries;
    // The file name without its extension becomes part of the term, so a file "xx.json" would ask
    // for "app/country-flag-xx-text".
    for (const auto& entry : fs::directory_iterator(kSource / "samples/cloud/documents/environments/prod/flags"))
        countries.push_back(entry.path().stem().string());
    // With no countries the loops below would pass without having checked a single country term.
    ASSERT_FALSE(countries.empty());
    for (const std::string& name : names) {
        // Translate() answers in the current language, so the language is switched before its
        // round and every country is tried in each one.
        ASSERT_TRUE(Localization::SetCurrentLanguage(name));
        for (const std::string& country : countries)
            EXPECT_FALSE(Localization::Translate("app/country-flag-" + country + "-text").empty()) << country;
        EXPECT_FALSE(Localization::Translate("app/country-flag-from-text").empty());
    }
    EXPECT_EQ(log_.Count(host::LogLevel::Warning) + log_.Count(host::LogLevel::Error), 0u);
}

TEST_F(AppResources, IconsAndSettingsAssetsLoadByTheirNames) {
    for (const char* icon : {"icon_checkmark", "icon_hashtag"})
        EXPECT_TRUE(host::Resources::LoadSprite(icon)) << icon;
    auto rating = host::Resources::LoadSettingsDocument("RatingSettings");
    ASSERT_TRUE(rating);
    // Only the types are fixed here; the titles and the address can change freely.
    EXPECT_TRUE((*rating)["SelectedTitles"].is_array());
    EXPECT_TRUE((*rating)["FeedbackURL"].is_string());
    auto settings = host::Resources::LoadSettingsDocument("StaticSettings");
    ASSERT_TRUE(settings);
    EXPECT_FALSE((*settings)["DarkTheme"]["serializedClasses"].empty());
    EXPECT_EQ(log_.Count(host::LogLevel::Warning) + log_.Count(host::LogLevel::Error), 0u);
}

TEST_F(AppResources, TheInterfaceSoundPlayerHasAShortClipForEverySoundCategory) {
    const std::string scene = (kSource / "app" / "scenes" / "Interface.scene.json").string();
    auto doc = host::ReadJson(*host::files::ReadAll(scene), host::json_limits::SceneFile, scene);
    std::vector<std::string> clips;
    // Clips are gathered from each UISoundPlayer in the scene, so a second player would raise the
    // count and fail the comparison below.
    for (const auto& object : doc["objects"])
        for (const auto& component : object["components"])
            if (component["type"] == "UISoundPlayer")
                for (const auto& clip : component["fields"]["clips"])
                    clips.push_back(clip["asset"].get<std::string>());
    using Category = Orlind::App::Screens::UISoundPlayer::Category;
    // One clip per category, counted from 0: if UnselectCategory had the value 4, five clips would
    // be needed. This holds as long as it stays the last enumerator, so a category added after it
    // needs this line changed.
    ASSERT_EQ(clips.size(), static_cast<size_t>(Category::UnselectCategory) + 1);
    for (const std::string& path : clips) {
        auto bytes = host::files::ReadAll((kSource / "app" / "resources" / path).string());
        ASSERT_TRUE(bytes) << path;
        auto clip = host::AudioClip::Decode(path, *bytes);
        // Both limits are exclusive, so a clip with a length of exactly 1.0 fails.
        EXPECT_GT(clip->Length(), 0.05) << path;
        EXPECT_LT(clip->Length(), 1.0) << path;
    }
}

} // namespace
