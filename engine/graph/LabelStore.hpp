#pragma once
#include <optional>
#include <string>
#include <vector>

#include "objects/Component.hpp"

namespace Wendle::Engine {

// The book's label registry, used by the authoring editor only. The lists are created when first needed.
class LabelStore : public host::Component {
public:
    std::optional<std::vector<std::string>> labels;
    std::optional<std::vector<std::string>> removedLabels; // not serialised

    std::string GetLabel(int i) const;
    int Count() const { return labels ? static_cast<int>(labels->size()) : 0; }
    bool ContainsLabel(const std::string& label) const;
    void TryAddLabel(const std::string& label);
    void SubmitNewlabel(const std::string& label);
    void TryRemoveLabel(const std::string& label);

    void Fields(host::FieldVisitor& v) override;
};

} // namespace Wendle::Engine
