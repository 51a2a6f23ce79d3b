#pragma once
#include <string>

#include "engine/graph/RuntimeNode.hpp"

namespace Wendle::Engine {

// The description and the authoring check shared by the nodes that go to a page by name.
struct PageNameText {
    // Go to page: "NAME", or "(no page)" for an empty name.
    static std::string GoToPage(const std::string& pageName) {
        return "Go to page: \"" + (pageName.empty() ? std::string("(no page)") : pageName) + "\"";
    }
    // Clears the node's messages; an empty page name is an error.
    static void Validate(RuntimeNode& node, const std::string& pageName) {
        node.warningBoxMessage.clear();
        node.errorBoxMessage = pageName.empty() ? "No page is selected" : "";
    }
};

} // namespace Wendle::Engine
