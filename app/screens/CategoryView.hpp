#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/CollectionPageCategory.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class Localize;
class RawImage;
class RichTextLabel;
class SceneObject;
} // namespace host

namespace Orlind::App::Covers {
class CoverButton;
}

namespace Orlind::App::Screens {

class CollectionScreen;

// One row of the collection screen: a localised title with the category's icon after its last character,
// and a strip of cover buttons, one per title of the row.
class CategoryView : public host::Component {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    host::Ref<host::RichTextLabel> titleText;
    host::Ref<host::Localize> textLocalization;
    host::Ref<host::SceneObject> coverParent;
    host::Ref<host::RawImage> iconImage;
    // Packaged pictures for the rows "favourites", "animated", "basic" and "interactive", in this order.
    std::vector<std::string> iconTextures;
    // World units between the title's last character and the icon.
    float iconDistance = 0.2f;

    const std::string& categoryID() const { return categoryID_; }
    // The row's cover buttons, in the order their pictures arrived.
    const std::vector<host::Ref<Covers::CoverButton>>& CoverButtons() const { return coverButtons_; }

    void Init(const Backend::CollectionPageCategory& category);
    // A new cover of `coverPrefab` (a packaged template) under `parent` for the title; a tap on it opens the
    // title's details through `bookApp`. Completes when the cover's picture was loaded (or was not found).
    host::Task<void> CreateCoverView(CollectionScreen& bookApp, const std::string& coverPrefab, TitlePtr titleData,
                                     host::SceneObject& parent);

    void Fields(host::FieldVisitor& v) override;

private:
    void PlaceIcon();

    std::string categoryID_;
    std::vector<host::Ref<Covers::CoverButton>> coverButtons_;
};

// A copy of the packaged template `name` under `parent`, keeping the template's local layout; null (logged)
// when it cannot be built.
host::SceneObject* InstantiateTemplate(const std::string& name, host::SceneObject& parent);

} // namespace Orlind::App::Screens
