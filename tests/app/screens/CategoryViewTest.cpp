// A row of the collection screen from its phone template: the title, the icon after its last character and
// the icon by category id.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../platform/text/DejaVuFaces.hpp"
#include "../../platform/ui/UiFixture.hpp"
#include "app/screens/CategoryView.hpp"
#include "localization/Localization.hpp"
#include "objects/SceneObject.hpp"
#include "render/FontLibrary.hpp"
#include "ui/Canvas.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace {

using Orlind::App::Backend::CollectionPageCategory;
using Orlind::App::Screens::CategoryView;

// Builds rows from the phone template under a bare canvas and grid, then compares the title, the
// icon's visibility and its place with values computed from the label itself. Fonts and screen
// size are fixed before anything is laid out, because the title's width decides where the icon
// goes. Init() fills a row from its category, and the tests read the finished view without
// stepping any frames. Positions are compared in world space with a tolerance of 0.001.
class CategoryViewTest : public uitest::UiTest {
protected:
    host::RuntimeOptions Options() override {
        host::RuntimeOptions o = UiTest::Options();
        o.appResourcesFolder = (std::filesystem::path(ORLIND_SOURCE_DIR) / "app" / "resources").string();
        return o;
    }
    void SetUp() override {
        UiTest::SetUp();
        // An empty string means the expected font faces are there. Otherwise the set-up stops with
        // the problems as its message, before any text is measured with other faces.
        std::string problems = texttest::CheckPinnedFaces();
        ASSERT_TRUE(problems.empty()) << problems;
        host::FontLibrary::SetFolder(texttest::kFaceFolder);
        host::Device::SetScreen(1080, 1920);
        // The canvas has the same size as the screen set above.
        auto& canvas = MakeRect("Canvas", nullptr, {{"sizeDelta", {1080, 1920}}});
        Add<host::Canvas>(canvas);
        grid = &MakeRect("Grid", canvas, {{"sizeDelta", {1080, 1200}}}).GetObject();
        Build();
        // A row whose title has no text in English.
        host::Localization::AddTitleSource(host::Localization::ParseTermFile(
            "rows", R"({"languages": [{"name": "english", "code": "en", "enabled": true}],
                        "terms": {"categories/untitled": {"english": ""}}})"));
    }
    // Sets only the id, so the title has to be found from that alone. The new row stays in the
    // grid and the returned view belongs to it; later calls add further rows beside it.
    CategoryView& Row(const std::string& id) {
        auto* row = Orlind::App::Screens::InstantiateTemplate("CategoryViewPhone", *grid);
        EXPECT_NE(row, nullptr);
        auto& view = *row->GetComponent<CategoryView>();
        CollectionPageCategory category;
        category.Id = id;
        view.Init(category);
        return view;
    }

    host::SceneObject* grid = nullptr;
};

TEST_F(CategoryViewTest, TheIconFollowsTheTitlesLastCharacterAndTheCategory) {
    struct Case {
        const char* id;
        const char* title;
        bool icon;
    } cases[] = {
        {"favourites", "My favourites", true},
        {"interactive", "Stories to play with", true},
        {"new", "New stories", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.id);
        CategoryView& view = Row(c.id);
        EXPECT_EQ(view.categoryID(), c.id);
        // The category was given no books, so there must be no cover buttons.
        EXPECT_TRUE(view.CoverButtons().empty());
        auto& label = *view.titleText;
        EXPECT_EQ(label.text, c.title);
        auto& icon = *view.iconImage;
        EXPECT_EQ(icon.GetObject().ActiveSelf(), c.icon);
        // A hidden icon has no position worth checking.
        if (!c.icon)
            continue;
        EXPECT_NE(icon.GetTexture(), nullptr);
        // The index of the last character: a title of 13 characters gives 12. An empty label would
        // give -1, which the next check stops before it is used as an index.
        const int last = label.CharacterCount() - 1;
        ASSERT_GE(last, 0);
        // Character corners are in the label's own space, while the icon's position is read in
        // world space, so the corner is converted first.
        const host::Vector3 corner = label.LocalToWorld(label.GetTextInfo().characterInfo[last].bottomRight);
        // The icon sits iconDistance to the right of that corner and level with its lower edge.
        EXPECT_NEAR(icon.GetObject().Position().x, corner.x + view.iconDistance, 1e-3);
        EXPECT_NEAR(icon.GetObject().Position().y, corner.y, 1e-3);
    }
}

// A title that draws nothing has no last character: the icon goes to the start of the title, and the row is
// still built.
TEST_F(CategoryViewTest, AnEmptyTitlePutsTheIconAtTheTitlesStart) {
    // Built by hand because Row() sets no embedded id. Here the two ids do different work:
    // "favourites" still brings the icon, while "untitled" supplies the empty title.
    CollectionPageCategory category;
    category.Id = "favourites";
    category.EmbeddedId = "untitled";
    auto* row = Orlind::App::Screens::InstantiateTemplate("CategoryViewPhone", *grid);
    auto& view = *row->GetComponent<CategoryView>();
    view.Init(category);
    EXPECT_EQ(view.titleText->text, "");
    EXPECT_EQ(view.categoryID(), "favourites");
    auto& label = *view.titleText;
    auto* rect = label.GetObject().GetComponent<host::RectTransform>();
    // With no character to measure from, the expected start is the lower left corner of the
    // label's rectangle, again moved to world space. The same iconDistance is added as for a title
    // with text.
    const host::Vector3 start = label.LocalToWorld(rect->GetRect().min());
    EXPECT_NEAR(view.iconImage->GetObject().Position().x, start.x + view.iconDistance, 1e-3);
}

} // namespace
