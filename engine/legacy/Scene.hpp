#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "engine/pages/IPage.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "ui/Canvas.hpp"

namespace Wendle::Engine {

// The root of a page of an older book (one driven by PageManager): its content, the chain run when the page
// opens, and the steps run when the reader enters or leaves it. The page's name is its object's name.
class Scene : public host::Component, public IPage {
public:
    host::Ref<host::Canvas> canvas;
    int32_t index = 0;
    bool isFirstScene = false;
    host::Ref<Action> onOpen;
    host::Ref<host::SceneObject> root;

    // Shows the content and runs onOpen, once per opening: a page whose content was hidden runs it when shown,
    // and a page whose content was never hidden (it lives in the book's own scene) on its first opening.
    void EnableContent() override;
    void DisableContent() override;
    host::SceneObject* Content() const override { return root.Get(); }
    void SetContent(host::SceneObject* content) override { root = content; }
    std::string Name() const override { return GetObject().Name(); }
    void SetName(const std::string& name) { GetObject().SetName(name); }
    int32_t Index() const override { return index; }
    void SetIndex(int32_t value) override { index = value; }
    bool IsFirstPage() const override { return isFirstScene; }
    void SetIsFirstPage(bool value) override { isFirstScene = value; }
    bool IsOpen() const;
    bool IsUIEnabled() const { return canvas.Get() != nullptr; }

    // The entry and exit steps: every active entered-page (exited-page) listener under the page, found once.
    void RunEntrySteps();
    void RunExitSteps();

    void Fields(host::FieldVisitor& v) override;

private:
    std::optional<std::vector<host::Ref<host::Component>>> enteredListeners_;
    std::optional<std::vector<host::Ref<host::Component>>> exitedListeners_;
    // onOpen has run since the content was last hidden.
    bool openRan_ = false;
};

} // namespace Wendle::Engine
