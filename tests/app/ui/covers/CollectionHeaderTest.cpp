// The collection view's header: which texts show, the icon after the last drawn character, and the heights.
#include <memory>

#include "../../../platform/text/DejaVuFaces.hpp"
#include "../../../platform/ui/UiFixture.hpp"
#include "app/catalogue/records/TitleData.hpp"
#include "app/ui/covers/TitleCollectionView.hpp"
#include "render/FontLibrary.hpp"
#include "textures/Texture2D.hpp"
#include "ui/Canvas.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"

using namespace host;
using Orlind::App::Backend::TitleData;
using Orlind::App::Covers::TitleCollectionView;
using uitest::UiTest;

namespace {

// Builds a collection view by hand, with a header of three labels and an icon, a logo and a
// content area, and checks it through its public calls. SetUp makes the rects first, then points
// the view's references at them, builds the scene and gives the icon a texture. The tests then
// call ShowTitles, which chooses the visible texts, the logo and the icon, and after it
// AdjustContentHeight, whose result depends on whether the logo is showing. The heights used
// (header 80, logo 50, extra rect 40) differ, so a wrong sum shows which part was missed or
// counted twice.
class CollectionHeader : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The icon's place depends on the measured width of the text, so the test stops here when
        // the font files are not the expected ones instead of failing later on a position.
        std::string problems = texttest::CheckPinnedFaces();
        ASSERT_TRUE(problems.empty()) << problems;
        FontLibrary::SetFolder(texttest::kFaceFolder);
        auto& canvas = MakeRect("Canvas");
        Add<Canvas>(canvas);
        auto& holder = MakeRect("Holder", canvas, {{"sizeDelta", {600, 0}}});
        auto& viewRect = MakeRect("View", holder, {{"sizeDelta", {600, 0}}});
        auto& headerRect = MakeRect("Header", viewRect, {{"sizeDelta", {600, 80}}});
        withTitles = &Add<RichTextLabel>(MakeRect("HeaderText", headerRect, {{"sizeDelta", {600, 80}}}),
                                         {{"fontSize", 30}, {"text", "<b>Our</b> favourites"}});
        noTitles = &Add<RichTextLabel>(MakeRect("HeaderNoContent", headerRect, {{"sizeDelta", {600, 80}}}),
                                       {{"fontSize", 30}, {"text", ""}});
        description = &Add<RichTextLabel>(MakeRect("Description", headerRect, {{"sizeDelta", {600, 80}}}),
                                          {{"fontSize", 20}, {"text", "Tap a heart to keep a book here."}});
        icon = &Add<RawImage>(MakeRect("Icon", headerRect, {{"sizeDelta", {30, 30}}}));
        auto& logoRect = MakeRect("Logo", viewRect, {{"sizeDelta", {200, 50}}});
        auto& contentRect = MakeRect("Content", viewRect, {{"sizeDelta", {600, 0}}});
        auto& extra = MakeRect("Extra", contentRect, {{"sizeDelta", {600, 40}}});
        auto& hiddenExtra = MakeRect("HiddenExtra", contentRect, {{"sizeDelta", {600, 1000}}});
        // Its height of 1000 is far larger than the others, so counting it by mistake would throw
        // the content height off plainly.
        hiddenExtra.GetObject().SetActive(false);
        view = &Add<TitleCollectionView>(viewRect);
        view->header = Ref<RectTransform>(&headerRect);
        view->headerText = Ref<RichTextLabel>(withTitles);
        view->headerNoContentText = Ref<RichTextLabel>(noTitles);
        view->descriptionNoContentText = Ref<RichTextLabel>(description);
        view->iconImage = Ref<RawImage>(icon);
        view->logo = Ref<RectTransform>(&logoRect);
        view->content = Ref<RectTransform>(&contentRect);
        view->additionalContentRects = {Ref<RectTransform>(&extra), Ref<RectTransform>(&hiddenExtra)};
        Build();
        // The icon gets its texture only after Build, while the header already has text, so the
        // later tests start with a picture present and the icon's visibility turns on the drawn
        // text alone.
        view->SetIconTexture(std::make_shared<Texture2D>(2, 2, std::vector<uint8_t>(16, 255)));
    }
    // Reads the size of the view's own rect, which leaves out the extra rects; ContentHeight below
    // includes the active ones.
    float OwnHeight() { return view->GetObject().GetComponent<RectTransform>()->Size().y; }
    float ContentHeight() { return view->content->Size().y; }

    TitleCollectionView* view = nullptr;
    RichTextLabel *withTitles = nullptr, *noTitles = nullptr, *description = nullptr;
    RawImage* icon = nullptr;
};

TEST_F(CollectionHeader, TitlesShowTheHeaderWithItsIconAfterTheLastDrawnCharacterAndRoomForTheLogo) {
    EXPECT_NEAR(view->content->GetObject().LocalPosition().y, -80, 1e-3); // below the header
    auto shown = view->ShowTitles({std::make_shared<TitleData>()});
    // No frame is stepped between the call and this check: the switch of texts must be complete
    // when ShowTitles returns.
    ASSERT_TRUE(shown.IsDone());
    EXPECT_TRUE(withTitles->GetObject().ActiveSelf());
    EXPECT_FALSE(noTitles->GetObject().ActiveSelf());
    EXPECT_FALSE(description->GetObject().ActiveSelf());
    EXPECT_TRUE(view->logo->GetObject().ActiveSelf());
    ASSERT_TRUE(icon->GetObject().ActiveSelf());
    // The tags are not drawn: the last drawn character is the final "s".
    const auto& info = withTitles->GetTextInfo();
    // "Our" gives 3 characters, the space 1 and "favourites" 10, so 14; counting the bold tags as
    // well would give 21.
    ASSERT_EQ(info.CharacterCount(), 14);
    // The character's corner is in the label's own space, while the icon is compared by world
    // position, so it is converted first.
    Vector3 corner = withTitles->LocalToWorld(info.characterInfo.back().bottomRight);
    // The icon stands 0.2 to the right of the corner and level with its bottom.
    EXPECT_NEAR(icon->GetObject().Position().x, corner.x + 0.2f, 1e-3);
    EXPECT_NEAR(icon->GetObject().Position().y, corner.y, 1e-3);

    view->AdjustContentHeight(300);
    // Header 80, logo 50 and covers 300 make 430; the content adds the active extra rect of 40 and
    // comes to 470.
    EXPECT_NEAR(OwnHeight(), 80 + 50 + 300, 1e-3);
    EXPECT_NEAR(ContentHeight(), 80 + 50 + 40 + 300, 1e-3); // the inactive extra rect does not count
    // A second list with titles in a row keeps the logo's room.
    auto again = view->ShowTitles({std::make_shared<TitleData>(), std::make_shared<TitleData>()});
    view->AdjustContentHeight(300);
    EXPECT_NEAR(OwnHeight(), 80 + 50 + 300, 1e-3);
}

TEST_F(CollectionHeader, OnlyMissingTitlesShowTheNoContentTextsAndAnEmptyHeaderHidesItsIcon) {
    // Null entries are dropped, so a list of two nulls counts as an empty one and leads to the
    // no-content texts.
    auto shown = view->ShowTitles({nullptr, nullptr});
    ASSERT_TRUE(shown.IsDone());
    EXPECT_TRUE(view->Titles().empty());
    EXPECT_FALSE(withTitles->GetObject().ActiveSelf());
    EXPECT_TRUE(noTitles->GetObject().ActiveSelf());
    EXPECT_TRUE(description->GetObject().ActiveSelf());
    EXPECT_FALSE(view->logo->GetObject().ActiveSelf());
    EXPECT_FALSE(icon->GetObject().ActiveSelf()); // nothing drawn to place it after
    // Setting a picture must not bring the icon back on its own, since the visible header label
    // has an empty text.
    view->SetIconTexture(std::make_shared<Texture2D>(2, 2, std::vector<uint8_t>(16, 255)));
    EXPECT_FALSE(icon->GetObject().ActiveSelf());
    view->AdjustContentHeight(0);
    EXPECT_NEAR(OwnHeight(), 80, 1e-3); // a hidden logo takes no room

    // The next list makes the header with drawn text visible again, so the missing picture is the
    // one remaining reason for the icon to stay hidden.
    view->SetIconTexture(nullptr);
    auto back = view->ShowTitles({std::make_shared<TitleData>()});
    EXPECT_FALSE(icon->GetObject().ActiveSelf()); // no picture: stays hidden
}

} // namespace
