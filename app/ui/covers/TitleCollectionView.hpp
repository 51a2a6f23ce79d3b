#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/catalogue/records/TitleData.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class RawImage;
class RectTransform;
class RichTextLabel;
class Texture2D;
} // namespace host

namespace Orlind::App::Covers {

class ICoverLayout;

// A list of titles as covers under a header, with an optional logo and no-content texts. Its own height and
// its content's height follow what the cover layout needs.
class TitleCollectionView : public host::Component {
public:
    using TitlePtr = std::shared_ptr<Backend::TitleData>;

    host::Ref<host::RectTransform> content;
    host::Ref<host::RichTextLabel> headerText;
    host::Ref<host::RichTextLabel> headerNoContentText;
    host::Ref<host::RichTextLabel> descriptionNoContentText;
    host::Ref<host::RawImage> iconImage;
    host::Ref<host::RectTransform> header;
    host::Ref<host::RectTransform> logo;
    std::vector<host::Ref<host::RectTransform>> additionalContentRects;
    float iconDistance = 0.2f;
    std::string Id;

    void Fields(host::FieldVisitor& v) override;

    const std::vector<TitlePtr>& Titles() const { return titles_; }
    float Position() const;
    void SetPosition(float x);

    // The header in its no-titles state, then columns for the current orientation.
    void Build();
    // Shows the titles (missing entries left out); completes when the covers are placed. A call superseded
    // by a later one changes nothing.
    host::Task<void> ShowTitles(std::vector<TitlePtr> titles);
    void Clear();
    // After an orientation change: columns again, and the last titles shown on them.
    host::Task<void> Rebuild();
    // None hides the icon.
    void SetIconTexture(std::shared_ptr<host::Texture2D> texture);
    void AdjustHeader(bool anyTitles);
    void AdjustContentHeight(float contentHeight);

protected:
    void Awake() override;

private:
    void SetIconPosition(host::RichTextLabel* shown);
    host::RectTransform* ParentRect() const;
    host::RectTransform* OwnRect() const;

    ICoverLayout* coverLayout_ = nullptr;
    std::vector<TitlePtr> titles_;
    uint64_t shows_ = 0;
    bool iconPlaced_ = false; // the shown header draws a character to place the icon after
};

} // namespace Orlind::App::Covers
