#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/pooling/Singleton.hpp"
#include "event/Event.hpp"
#include "tasks/Task.hpp"

namespace Orlind::App {

// Downloads the bundles of the favourite titles in the background, so that they can be read offline: one
// download at a time, only online, while no title is open, after the intro was shown and while no other
// bundle downloads. A favourite whose download ended without a bundle (the title loader cancelled it, the
// network failed) is queued again a few times. When the app quits, running downloads are cancelled; a
// cancelled download leaves no version in the bundle cache, and complete versions are kept.
class FavouritesDownloadManager : public Pooling::Singleton<FavouritesDownloadManager> {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;
    // How often one title is queued again in one run after its download ended without a bundle.
    static constexpr int MaxRetries = 3;

    // Appends the title to the queue of the one instance.
    static void AddToQueue(TitlePtr title);

    const std::deque<TitlePtr>& TitleDownloadQueue() const { return queue_; }
    bool BookRuntimeActive() const { return bookRuntimeActive_; }
    // The queue works once a frame (after the catalogue loaded).
    bool Pumping() const { return pumping_; }
    // Cancels the running downloads of catalogue titles other than the intro title.
    void OnApplicationQuit();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    host::Task<void> Begin();
    host::Task<void> DownloadAndUnload(TitlePtr title);
    void Unsubscribe();

    std::deque<TitlePtr> queue_;
    bool bookRuntimeActive_ = false;
    bool pumping_ = false;
    // The queue's own download: the handler reports a download only once its request was sent, so the
    // queue also waits for the one it started.
    host::Task<void> running_;
    std::map<std::string, int> retries_;
    host::EventToken favouriteToken_, startedToken_, stoppedToken_, quitToken_;
};

} // namespace Orlind::App
