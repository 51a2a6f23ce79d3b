/*
 * Copies and moves an entry of the page list while keeping the tie between the entry and its
 * loader right. The loader holds a plain pointer back to its entry, so a move hands the loader
 * over and then points it at the new address, while a copy takes the values and starts without a
 * loader.
 */
#include "engine/pages/PageWrapper.hpp"

#include "engine/pages/Page.hpp"
#include "engine/pages/PageLoader.hpp"
#include "registry/FieldVisitor.hpp"

namespace Wendle::Engine {

PageWrapper::PageWrapper() = default;
PageWrapper::~PageWrapper() = default;

PageWrapper::PageWrapper(const PageWrapper& other)
    : IPageInfo(other), index(other.index), isFirst(other.isFirst), name(other.name),
      reachablePages(other.reachablePages), LoadedScene(other.LoadedScene), PageComponent(other.PageComponent),
      SceneLoadState(other.SceneLoadState) {}

PageWrapper& PageWrapper::operator=(const PageWrapper& other) {
    if (this == &other)
        return *this;
    index = other.index;
    isFirst = other.isFirst;
    name = other.name;
    reachablePages = other.reachablePages;
    LoadedScene = other.LoadedScene;
    PageComponent = other.PageComponent;
    SceneLoadState = other.SceneLoadState;
    // The entry may now describe another page, so the loader made for the old one must not go on
    // writing to it.
    loader_.reset();
    return *this;
}

// A std::vector moves its elements on growth when the move is noexcept; otherwise it would copy
// them, and copies lose their loaders.
PageWrapper::PageWrapper(PageWrapper&& other) noexcept
    : IPageInfo(std::move(other)), index(other.index), isFirst(other.isFirst), name(std::move(other.name)),
      reachablePages(std::move(other.reachablePages)), LoadedScene(std::move(other.LoadedScene)),
      PageComponent(std::move(other.PageComponent)), SceneLoadState(other.SceneLoadState),
      loader_(std::move(other.loader_)) {
    AdoptLoader();
}

PageWrapper& PageWrapper::operator=(PageWrapper&& other) noexcept {
    if (this == &other)
        return *this;
    index = other.index;
    isFirst = other.isFirst;
    name = std::move(other.name);
    reachablePages = std::move(other.reachablePages);
    LoadedScene = std::move(other.LoadedScene);
    PageComponent = std::move(other.PageComponent);
    SceneLoadState = other.SceneLoadState;
    loader_ = std::move(other.loader_);
    AdoptLoader();
    return *this;
}

void PageWrapper::AdoptLoader() {
    if (loader_)
        loader_->page_ = this;
}

// The scene, the Page and the load state are run-time values and stay out of the visited fields.
void PageWrapper::Fields(host::FieldVisitor& v) {
    v.Field("index", index);
    v.Field("isFirst", isFirst);
    v.Field("name", name);
    v.Field("reachablePages", reachablePages);
}

} // namespace Wendle::Engine
