#pragma once
#include <string>
#include <vector>

#include "event/Event.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/Selectable.hpp"

namespace host {

// A drop-down list: a caption showing the chosen option and, while it is open, one item per option. A click
// opens the list (or closes it again); a click on an item chooses its option and closes the list. The items
// are copies of `itemTemplate` (an inactive object with a button, and a label in it or its children), put
// beside it and named by their option's text. `onValueChanged` is raised only when the value really changes.
class Dropdown : public Selectable, public IPointerClickHandler {
public:
    Ref<RichTextLabel> captionText;
    Ref<SceneObject> itemTemplate;
    Event<int> onValueChanged;

    void Fields(FieldVisitor& v) override;

    const std::vector<std::string>& Options() const { return options_; }
    void ClearOptions();
    void AddOptions(const std::vector<std::string>& options);
    // The chosen option's index; 0 while there are no options.
    int Value() const { return value_; }
    // Chooses an option; an index beyond the options is clamped to them.
    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    // Shows the chosen option's text in the caption.
    void RefreshShownValue();

    bool IsExpanded() const { return !items_.empty(); }
    void Show();
    void Hide();

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Start() override;
    void OnDisable() override;

private:
    void Set(int index, bool notify);

    std::vector<std::string> options_;
    int value_ = 0;
    std::vector<Ref<SceneObject>> items_;
};

} // namespace host
