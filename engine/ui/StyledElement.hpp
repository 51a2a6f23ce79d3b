#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/StyleSheet.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class RichTextLabel;
}

namespace Wendle::Engine {

// A label's text assembled from styled strings, each through its style sheet. The label's child objects
// (links and inline pictures) are moved to the layer that pointer hit tests pass over.
class StyledElement : public host::Component {
public:
    struct StyledString {
        std::string text;
        std::optional<StyleSheet> styleSheet;

        void Fields(host::FieldVisitor& v);
        std::string GetStyledText() const;
    };

    std::vector<StyledString> styledStrings;
    bool seperateWithNewLine = false;
    host::Ref<host::RichTextLabel> label;

    void Fields(host::FieldVisitor& v) override;

    void UpdateStyles();
    // Whether any styled string uses this sheet, so that a changed sheet refreshes the elements using it.
    bool HasStyleSheet(const StyleSheet& sheet) const;

protected:
    void OnEnable() override { UpdateStyles(); }
};

} // namespace Wendle::Engine
