/*
 * Prepares the catalogue's content in a fixed order once its data has arrived: language and
 * analytics, the intro bundle, the first covers, the cover pool, a banner and then the remaining
 * covers. LoadFirebase awaits most steps in turn, so what is needed soonest is fetched first.
 * CoverOf decides which titles count as having a cover, both for choosing them and for
 * downloading. FixLanguage has to run before it is used, as the cover depends on the current
 * language.
 */
#include <algorithm>
#include <set>

#include "app/analytics/OrlindFirebaseAnalyticsEngine.hpp"
#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/FirebaseAssetBundleCache.hpp"
#include "app/content/FirebaseFileCache.hpp"
#include "app/content/TextureCache.hpp"
#include "app/device/DeviceTypeUtility.hpp"
#include "app/flows/intro/IntroInformation.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "app/startup/LoadSequence.hpp"
#include "app/ui/pooling/PoolManager.hpp"
#include "engine/session/BookSession.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "textures/Texture2D.hpp"

namespace Orlind::App {

namespace {

using Backend::TitleData;

// The cover of the title's active translation; none for a title without one.
const Backend::ContentDataReference* CoverOf(const TitleData& title) {
    // The returned pointer refers to data inside the title, so it must not outlive the title. A
    // null means either no active translation or a translation without a cover.
    const auto* translation = title.ActiveTranslation(host::Localization::CurrentLanguageCode());
    return translation && translation->CoverAsset ? &*translation->CoverAsset : nullptr;
}

// Downloads one after another. The list is taken by reference and read across waits, so the caller
// must keep it alive until the task ends; awaiting the call in the same expression does that even
// for a temporary list.
host::Task<void> DownloadCovers(const std::vector<std::shared_ptr<TitleData>>& titles) {
    for (const auto& title : titles) {
        const auto* cover = CoverOf(*title);
        // A cover whose exact version is cached is passed over, which makes a second run over the
        // same titles cheap.
        if (!cover || Caching::FirebaseFileCache::ExactVersionExistsInCache(*cover))
            continue;
        // The catch is inside the loop, so one failed cover costs a warning and the next title is
        // still tried.
        try {
            // Nothing reads a cover downloaded here yet: one that is no picture is not kept, as the texture
            // cache would not keep it.
            const Caching::FirebaseFileCache::HeadCheck picture{&host::HasPictureSignature,
                                                                "is no PNG or JPEG picture"};
            co_await Caching::FirebaseFileCache::DownloadToCacheAsync(*cover, Caching::DownloadLimits::PictureBytes,
                                                                      picture);
        } catch (const std::exception& e) {
            host::Log::Warning("The cover of " + title->Id + " was not downloaded: " + e.what());
        }
    }
}

} // namespace

std::vector<std::shared_ptr<TitleData>> LoadSequence::FirstCoverTitles(const CategoryList& categories) {
    std::vector<std::shared_ptr<Backend::CollectionPageCategory>> ordered;
    // The categories are copied before sorting, so the session's own list keeps its order. A null
    // list gives an empty result.
    if (categories)
        ordered.assign(categories->begin(), categories->end());
    // The sort is stable: categories with equal indices stay in the order they were listed.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a->SortIndex < b->SortIndex; });
    if (ordered.size() > 3)
        ordered.resize(3);
    std::vector<std::shared_ptr<TitleData>> titles;
    std::set<const TitleData*> seen;
    for (const auto& category : ordered) {
        int taken = 0;
        for (const auto& title : category->RuntimeTitles) {
            if (taken == 4)
                break;
            if (!title || !CoverOf(*title))
                continue;
            // A title counts towards its category's four even if an earlier category already gave
            // it. If the first category gives A, B, C, D and the second lists C, E, F, G, H, the
            // second adds E, F and G, and H is not reached. The result thus holds at most twelve
            // titles.
            ++taken;
            if (seen.insert(title.get()).second)
                titles.push_back(title);
        }
    }
    return titles;
}

void LoadSequence::FixLanguage(const Backend::RemoteConfigValues& config) {
    const auto& enabled = config.EnabledLanguages;
    const std::string& current = host::Localization::CurrentLanguageCode();
    // An empty list of enabled languages means no restriction, not that every language is
    // disabled.
    if (!enabled.empty() && std::find(enabled.begin(), enabled.end(), current) == enabled.end()) {
        if (!host::Localization::SetCurrentLanguageCode(enabled.front()))
            host::Log::Warning("The first enabled language \"" + enabled.front() + "\" is not a language code.");
    }
    // Copied after the possible change above, and also when nothing changed, so the book session
    // follows the interface language either way.
    Wendle::Engine::BookSession::selectedLanguage = host::Localization::CurrentLanguage();
}

// Cover downloads catch their own failures. An exception from another awaited step ends this task
// and leaves the later steps undone; when Run started it, Detach logs the failure.
host::Task<void> LoadSequence::LoadFirebase() {
    host::Log::Info("LoadFirebase: Start loading Firebase");
    co_await host::NextFrame();
    co_await host::NextFrame();
    co_await Session::LoadFirebaseData();
    host::Log::Info(Session::Summary());
    const auto config = Session::RemoteConfig();
    // Without a configuration the language and analytics steps are skipped, and so are the intro
    // and banner below, but the covers are still handled.
    if (config) {
        FixLanguage(*config);
        OrlindFirebaseAnalyticsEngine::Install(*config, Session::HasIsDevModeEnabledKey());
    }

    host::Log::Info("LoadFirebase: Downloading intro screen");
    // The first test matters when there is neither an active screen nor a collection screen: two
    // null pointers would compare equal and count as being on the collection.
    const bool onCollection = Screens::ScreenBase::ActiveScreen() &&
                              Screens::ScreenBase::ActiveScreen() == Screens::CollectionScreen::Instance();
    if (config && !IntroInformation::IntroHasBeenShown() && !onCollection && Session::HasInternet()) {
        auto intro = Session::GetById(Session::TitleMetaData(), config->IntroTitleId);
        auto handler = intro ? Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*intro) : nullptr;
        // A download already in progress is neither joined nor repeated, so this step does not
        // wait for it.
        if (handler && !handler->ExistsInCache() && !handler->DownloadIsInProgress())
            co_await handler->LoadOrDownloadAsync(false);
    }

    host::Log::Info("LoadFirebase: Downloading covers");
    co_await DownloadCovers(FirstCoverTitles(Session::Categories()));

    const TitleList titles = Session::TitleMetaData();
    const size_t count = titles ? titles->size() : 0;
    const bool tablet = Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Tablet;
    // The pool is sized by all titles, with or without a cover; a missing list asks for a pool of
    // zero.
    PoolManager::Instance().CreatePool(tablet ? "CoverViewTablet" : "CoverViewPhone", static_cast<int>(count));
    if (titles)
        for (const auto& title : *titles)
            if (const auto* cover = CoverOf(*title)) {
                // These reads are started without being awaited, so the banner step does not wait
                // for them. The identifier is copied into the callback, which may run after this
                // function has moved on.
                auto read = Caching::TextureCache::ReadFromCacheOrDownloadAsync(*cover);
                read.OnCompleted([read, id = title->Id] {
                    if (read.IsFaulted())
                        host::Log::Warning("The cover of " + id + " was not read: " + read.ErrorMessage());
                });
            }

    host::Log::Info("LoadFirebase: Getting top banner");
    if (config && Session::HasInternet()) {
        auto banners = Session::ResolveFromIdList(Session::TopBanners(), config->ActiveTopBanners);
        if (!banners.empty()) {
            // Only the first resolved banner is fetched ahead.
            auto handler = Caching::FirebaseAssetBundleCache::GetAssetBundleHandler(*banners.front());
            if (handler && !handler->ExistsInCache())
                co_await handler->DownloadAsync();
        }
    }

    host::Log::Info("LoadFirebase: Downloading other covers");
    // Covers fetched in the first round are found in the cache and skipped, so this pass downloads
    // what is left.
    if (titles)
        co_await DownloadCovers(*titles);
}

} // namespace Orlind::App
