/*
 * Carries out a tap on a cover: sound, selection, details screen, then a deferred request for the
 * screenshots.
 */
#include "app/ui/covers/TitleCoverManager.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/TextureCache.hpp"
#include "app/ui/screenframework/UISoundPlayer.hpp"
#include <coroutine>

#include "tasks/MainThread.hpp"

namespace Orlind::App::Covers {

namespace {

// Resumes the awaiting task at a later turn of the main thread.
struct LaterTurn {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const { host::MainThread::PostResume(h); }
    void await_resume() const noexcept {}
};

} // namespace

void TitleCoverManager::ShowDetails(const TitlePtr& data) {
    Screens::UISoundPlayer::Play(Screens::UISoundPlayer::Category::OpenBook);
    // Selected before the opener runs, so the session already holds the new title when the details
    // screen opens.
    Session::SetSelectedTitle(data);
    if (detailsScreenOpener_)
        detailsScreenOpener_();
    LoadScreenshotsEarly(data);
}

host::Task<void> TitleCoverManager::LoadScreenshotsEarly(TitlePtr title) {
    // Puts the requests off to a later turn; the title is a by-value parameter, so it stays alive
    // across the wait.
    co_await LaterTurn{};
    if (!title)
        co_return;
    for (const auto& shot : title->Screenshots)
        Caching::TextureCache::ReadFromCacheOrDownloadAsync(shot);
}

} // namespace Orlind::App::Covers
