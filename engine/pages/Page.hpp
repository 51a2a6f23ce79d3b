#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/pages/IPage.hpp"
#include "engine/pages/IPageViewport.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "store/RuntimeValue.hpp"

namespace Wendle::Engine {

class MultipageManager;
class IPageHintScheduler;

// The root component of a page scene: its content, its switches, and the steps run when the book enters or
// leaves the page.
class Page : public host::Component, public IPage {
public:
    // Everything of the page's artwork and nodes lies under this object.
    host::Ref<host::SceneObject> contentRoot;
    bool isFirstScene = false;
    bool blockSwiping = false;
    bool blockZooming = false;
    // The page's camera viewport, switched on and off with the content.
    host::Ref<IPageViewport> pageCameraViewport;
    int32_t index = 0;

    // Raised first on every page entry; the app saves the book state on it.
    static inline host::RuntimeEvent<> OnEnter;
    // Clears OnEnter (tests).

    void EnableContent() override;
    void DisableContent() override;
    host::SceneObject* Content() const override { return contentRoot.Get(); }
    void SetContent(host::SceneObject* content) override { contentRoot = content; }
    IPageViewport* Viewport() const { return pageCameraViewport.Get(); }
    // The name of the scene that holds the page.
    std::string Name() const override;
    int32_t Index() const override { return index; }
    void SetIndex(int32_t value) override { index = value; }
    bool IsFirstPage() const override { return isFirstScene; }
    void SetIsFirstPage(bool value) override { isFirstScene = value; }

    void Fields(host::FieldVisitor& v) override;

private:
    friend class MultipageManager;
    // Run by the book when the page becomes the current one, and when it is left. Entry steps stop early when
    // one of them moves the book on (the page has been left, or left and entered again, meanwhile).
    void RunEntrySteps();
    void RunExitSteps();

    std::vector<host::Ref<host::Component>>& EnteredListeners();
    std::vector<host::Ref<host::Component>>& ExitedListeners();
    IPageHintScheduler* HintScheduler();

    // Found once per page object; held weakly, so that listeners destroyed since are skipped.
    std::optional<std::vector<host::Ref<host::Component>>> enteredListeners_;
    std::optional<std::vector<host::Ref<host::Component>>> exitedListeners_;
    host::Ref<host::Component> hintScheduler_;
    // Counts the page's entries and exits; an entry whose count has moved on since it began stops.
    uint32_t visitSteps_ = 0;
};

} // namespace Wendle::Engine
