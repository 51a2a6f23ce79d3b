/*
 * Finds the record of a book type and puts its look onto interface parts. In ApplyBookType, Start
 * and changeMetaname lead to UpdateType, which fetches the record and then fills or clears the
 * parts that are assigned and switched on. ApplyBookTypeColorOnEnable takes the type from the
 * selected title and sets a single colour, listening for selection changes between OnEnable and
 * OnDisable. Both load their list when first needed, unless SetLookup has supplied one.
 */
#include "app/ui/booktypes/ApplyBookType.hpp"

#include "app/catalogue/cataloguesession/Session.hpp"
#include "localization/Localization.hpp"
#include "registry/ComponentRegistry.hpp"

namespace Orlind::App {

HOST_REGISTER_COMPONENT(ApplyBookType, "Orlind.App.ApplyBookType");
HOST_REGISTER_COMPONENT(ApplyBookTypeColorOnEnable, "Orlind.App.ApplyBookTypeColorOnEnable");

namespace {
// The zero alpha is what hides a part; clearing its sprite or text is a separate switch.
constexpr host::Color kTransparent{0, 0, 0, 0};
}

void ApplyBookType::Fields(host::FieldVisitor& v) {
    v.Field("bookTypesLookup", bookTypesLookup);
    v.Field("bookMetaname", bookMetaname);
    v.Field("shapeObject", shapeObject);
    v.Field("applyShapeForShape", applyShapeForShape);
    v.Field("applyColorForShape", applyColorForShape);
    v.Field("iconObject", iconObject);
    v.Field("applyIconShape", applyIconShape);
    v.Field("applyColorForIcon", applyColorForIcon);
    v.Field("titleText", titleText);
    v.Field("applyTitle", applyTitle);
    v.Field("useColorForTitle", useColorForTitle);
    v.Field("descriptionText", descriptionText);
    v.Field("applyDescription", applyDescription);
    v.Field("useColorForDescription", useColorForDescription);
}

const BookTypeItemList* ApplyBookType::Lookup() {
    // A loaded list is kept, so changing bookTypesLookup afterwards has no effect. A failed load
    // leaves lookup_ null and is tried again on the next call.
    if (!lookup_)
        lookup_ = BookTypeItemList::Load(bookTypesLookup);
    return lookup_.get();
}

void ApplyBookType::Start() {
    // Without a type name the parts keep their look until changeMetaname is called.
    if (!bookMetaname.empty())
        UpdateType();
}

void ApplyBookType::changeMetaname(const std::string& metaname) {
    bookMetaname = metaname;
    UpdateType();
}

void ApplyBookType::UpdateType() {
    const BookTypeItemList* list = Lookup();
    // Points into the list that lookup_ owns, so it is valid only as long as that list lives;
    // SetLookup resets it along with the list.
    bookInfo = list ? list->getInfoByMetadataName(bookMetaname) : nullptr;
    const BookTypeItem* info = bookInfo;
    auto* shape = shapeObject.Get();
    auto* icon = iconObject.Get();
    auto* title = titleText.Get();
    auto* description = descriptionText.Get();
    // A part needs both its reference and its switch; one that lacks either is left untouched.
    if (info) {
        if (shape) {
            if (applyShapeForShape)
                shape->SetSprite(info->ShapeSprite());
            if (applyColorForShape)
                shape->SetColor(info->color);
        }
        if (icon) {
            if (applyIconShape)
                icon->SetSprite(info->IconSprite());
            if (applyColorForIcon)
                icon->SetColor(info->color);
        }
        if (title) {
            if (applyTitle)
                title->SetText(host::Localization::Translate(info->realName));
            if (useColorForTitle)
                title->SetColor(info->color);
        }
        if (description) {
            if (applyDescription)
                description->SetText(host::Localization::Translate(info->description));
            if (useColorForDescription)
                description->SetColor(info->color);
        }
        return;
    }
    // No record: the switched-on parts are cleared and hidden.
    if (shape) {
        if (applyShapeForShape)
            shape->SetSprite(nullptr);
        if (applyColorForShape)
            shape->SetColor(kTransparent);
    }
    if (icon) {
        if (applyIconShape)
            icon->SetSprite(nullptr);
        if (applyColorForIcon)
            icon->SetColor(kTransparent);
    }
    if (title) {
        if (applyTitle)
            title->SetText("");
        if (useColorForTitle)
            title->SetColor(kTransparent);
    }
    // With the default switches the text is emptied but the colour stays, because
    // useColorForDescription is false.
    if (description) {
        if (applyDescription)
            description->SetText("");
        if (useColorForDescription)
            description->SetColor(kTransparent);
    }
}

void ApplyBookTypeColorOnEnable::Fields(host::FieldVisitor& v) {
    v.Field("bookTypeLookup", bookTypeLookup);
    v.Field("graphic", graphic);
}

void ApplyBookTypeColorOnEnable::UpdateColor(const std::shared_ptr<Backend::TitleData>& metadata) {
    // With no title selected the graphic keeps its last colour.
    if (!metadata)
        return;
    if (!lookup_)
        lookup_ = BookTypeItemList::Load(bookTypeLookup);
    const BookTypeItem* info = lookup_ ? lookup_->getInfoByMetadataName(metadata->TitleType) : nullptr;
    // A type without a record also leaves the colour alone, where ApplyBookType would turn its
    // parts transparent.
    if (auto* g = graphic.Get(); g && info)
        g->SetColor(info->color);
}

void ApplyBookTypeColorOnEnable::OnEnable() {
    // The current selection is applied first, because the event brings only later changes.
    UpdateColor(Session::SelectedTitle());
    host::Ref<ApplyBookTypeColorOnEnable> self(this);
    token_ = Session::OnSelectedBookChange().Subscribe([self](Session::TitlePtr title) {
        if (self)
            self->UpdateColor(title);
    });
}

void ApplyBookTypeColorOnEnable::OnDisable() {
    Session::OnSelectedBookChange().Unsubscribe(token_);
}

} // namespace Orlind::App
