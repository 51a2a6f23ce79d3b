#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/graph/Action.hpp"
#include "engine/pages/IExitedPageListener.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "registry/EnumNames.hpp"

namespace Wendle::Engine {

// The base of the nodes that show, hide, toggle or blink layers (scene objects of the page). With
// replayOnReEnter, leaving the page puts every layer the node changed back as it was before the node first
// changed it, so that the page plays again on return.
class HasLayersActionBase : public Action, public IExitedPageListener {
public:
    enum class PlayMode : int32_t { All = 0, Random = 1 };

    std::vector<host::Ref<host::SceneObject>> elements;
    bool replayOnReEnter = false;
    PlayMode playMode = PlayMode::All;
    // One flag per element: changed by this node since the last undo. Sized to the elements on first use.
    std::vector<bool> hasBeenTriggered;

    using Action::DoInternal;

    void Perform() override { DoInternal(); }
    void OnExitedPage() override;

    // Authoring: the warning for empty entries and the error for elements that lie on another page.
    void OnValidate();

    void Fields(host::FieldVisitor& v) override;

protected:
    // Changes the layers: every set element, or one chosen at random.
    virtual void DoInternal();
    // The change on one element.
    virtual void Apply(host::SceneObject& element) = 0;
    // Puts one element back as it was when this node first changed it.
    virtual void RevertState(size_t index);

    // Marks the element as changed, remembering its state the first time.
    void Mark(size_t index);
    // The element chosen by the random mode, or -1 when no element is set.
    int64_t ChooseRandom();
    // The number of set elements, and the name of the only one (empty unless exactly one is set).
    size_t SetCount() const;
    std::string OnlyElementName() const;

private:
    void Size();
    // Each element's active flag when it was first marked.
    std::vector<bool> firstSeenActive_;
};

} // namespace Wendle::Engine

HOST_ENUM_NAMES(Wendle::Engine::HasLayersActionBase::PlayMode,
                {Wendle::Engine::HasLayersActionBase::PlayMode::All, "All"},
                {Wendle::Engine::HasLayersActionBase::PlayMode::Random, "Random"});
