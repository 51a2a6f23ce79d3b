#pragma once
#include <memory>
#include <string>

#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/booktypes/BookTypeLists.hpp"
#include "event/Event.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "ui/Graphic.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App {

// Styles interface parts by a book type: shape, icon, translated name and description, and the type colour.
// A type without a record leaves the switched-on parts empty and fully transparent.
class ApplyBookType : public host::Component {
public:
    // The book-type list's packaged asset name.
    std::string bookTypesLookup = "BookTypes";
    std::string bookMetaname;

    host::Ref<host::VectorImage> shapeObject;
    bool applyShapeForShape = true;
    bool applyColorForShape = true;
    host::Ref<host::VectorImage> iconObject;
    bool applyIconShape = true;
    bool applyColorForIcon = true;
    host::Ref<host::RichTextLabel> titleText;
    bool applyTitle = true;
    bool useColorForTitle = true;
    host::Ref<host::RichTextLabel> descriptionText;
    bool applyDescription = true;
    bool useColorForDescription = false;

    // The record found by the last update; null when there was none.
    const BookTypeItem* bookInfo = nullptr;

    const std::string& getMetaname() const { return bookMetaname; }
    void changeMetaname(const std::string& metaname);
    // Uses this list instead of the packaged asset (tests and code-built screens).
    void SetLookup(std::shared_ptr<const BookTypeItemList> list) {
        lookup_ = std::move(list);
        bookInfo = nullptr;
    }

    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;

private:
    void UpdateType();
    const BookTypeItemList* Lookup();
    std::shared_ptr<const BookTypeItemList> lookup_;
};

// Gives one graphic the colour of the selected title's book type, following the selection while enabled.
class ApplyBookTypeColorOnEnable : public host::Component {
public:
    std::string bookTypeLookup = "BookTypes";
    host::Ref<host::Graphic> graphic;

    void UpdateColor(const std::shared_ptr<Backend::TitleData>& metadata);
    void SetLookup(std::shared_ptr<const BookTypeItemList> list) { lookup_ = std::move(list); }
    void Fields(host::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const BookTypeItemList> lookup_;
    host::EventToken token_;
};

} // namespace Orlind::App
