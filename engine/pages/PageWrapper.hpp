#pragma once
#include <cstdint>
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

    // Run-time state, kept by the book.
    host::Ref<host::Scene> LoadedScene;
    // The scene's Page; empty while the scene is not loaded.
    host::Ref<Page> PageComponent;
    Wendle::Engine::SceneLoadState SceneLoadState = Wendle::Engine::SceneLoadState::NotLoaded;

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
    // Scene operations started for this page and not finished yet.
    int loadsInFlight_ = 0;
    int unloadsInFlight_ = 0;
};

} // namespace Wendle::Engine
