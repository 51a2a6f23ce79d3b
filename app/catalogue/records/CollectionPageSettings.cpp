/*
 * Supplies the colours that new settings start with; a "bookTypeColors" list in the document
 * replaces them all rather than merging, and null there empties the list.
 */
#include "app/catalogue/records/CollectionPageSettings.hpp"

namespace Orlind::App::Backend {

std::vector<CollectionPageSettings::BookTypeColorTuple> CollectionPageSettings::DefaultBookTypeColors() {
    return {
        {"basic", {0.65882355f, 0.8509804f, 0.9372549f}},
        {"interactive", {1.0f, 0.84705883f, 0.0f}},
        {"animated", {0.99215686f, 0.49411765f, 0.26666668f}},
        {"", {0.6588f, 0.8509f, 0.9372f}},
        {"default", {0.6588f, 0.8509f, 0.9372f}},
    };
}

} // namespace Orlind::App::Backend
