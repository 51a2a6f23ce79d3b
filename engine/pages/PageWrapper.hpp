#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/pages/IPageInfo.hpp"
#include "engine/pages/SceneLoadState.hpp"
#include "objects/Ref.hpp"
#include "objects/Scene.hpp"

namespace host {
class FieldVisitor;
}

namespace Wendle::Engine {

class Page;
class PageLoader;
class MultipageManager;

// One page of the book's page list: its scene's name, where it stands, the pages reachable from it, and
// where its scene is on its way in and out of memory.
class PageWrapper : public IPageInfo {
public:
    int32_t index = 0;
    bool isFirst = false;
    // The page scene's name.
    std::string name;
    std::vector<std::string> reachablePages;

    // Run-time state, written only by the page's loader (PageLoader) and read by everyone else.
    host::Ref<host::Scene> LoadedScene;
    // The scene's Page; empty while the scene is not loaded.
    host::Ref<Page> PageComponent;
    Wendle::Engine::SceneLoadState SceneLoadState = Wendle::Engine::SceneLoadState::NotLoaded;

    PageWrapper();
    ~PageWrapper() override;
    // A copy describes the page and what its run-time state was; it has no loader of its own. Moving a page
    // (within the page list) moves its loader with it.
    PageWrapper(const PageWrapper& other);
    PageWrapper& operator=(const PageWrapper& other);
    PageWrapper(PageWrapper&& other) noexcept;
    PageWrapper& operator=(PageWrapper&& other) noexcept;

    // A new set built from reachablePages; setting it stores the set as a new list.
    std::set<std::string> ReachablePageNames() const { return {reachablePages.begin(), reachablePages.end()}; }
    void SetReachablePageNames(const std::set<std::string>& names) {
        reachablePages.assign(names.begin(), names.end());
    }

    std::string Name() const override { return name; }
    int32_t Index() const override { return index; }
    void SetIndex(int32_t value) override { index = value; }
    bool IsFirstPage() const override { return isFirst; }
    void SetIsFirstPage(bool value) override { isFirst = value; }

    void Fields(host::FieldVisitor& v);

private:
    friend class MultipageManager;
    void AdoptLoader();
    // Made by the book when it first wants the page. Shared only so that its scene operations can tell when it
    // has gone; the page is its one owner.
    std::shared_ptr<PageLoader> loader_;
};

} // namespace Wendle::Engine
