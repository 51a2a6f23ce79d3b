// The details screen's hashtag chips with their popups, and the developer's lines in the display culture.
#include "DetailsFixture.hpp"

#include "app/screens/AnimatedLanguageButtonsFoldout.hpp"
#include "app/screens/DetailsDebugInfomation.hpp"
#include "app/screens/DetailsHashtags.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace detailstest {
namespace {

using Orlind::App::Screens::DetailsDebugInfomation;
using Orlind::App::Screens::HashtagButton;

class HashtagsTest : public DetailsTest {
protected:
    // The chips' labels, in their order.
    std::vector<std::string> Chips() {
        // The row is searched anew on each call, and a missing row gives a marker entry, so that
        // it cannot pass for a row without chips. Children that are destroyed, inactive or without
        // a HashtagButton are left out.
        std::vector<std::string> labels;
        auto* row = host::World::Current().FindObject(std::string(Info) + "Hashtags");
        if (!row)
            return {"(no row)"};
        for (auto* child : row->Children())
            if (host::Ref<host::SceneObject> live(child); live && child->ActiveSelf())
                if (auto* chip = child->GetComponent<HashtagButton>())
                    labels.push_back(chip->textField ? chip->textField->text : "(no label)");
        return labels;
    }
    Orlind::App::Popups::PopupInfoOverlay& Popup() { return *Orlind::App::Popups::PopupInfoOverlay::Instance(); }
};

TEST_F(HashtagsTest, ChipsForHashtagsWithANameAndPopupsForThoseWithADescription) {
    // The term gives "quiet" a name but no description, while "nameless" gets neither. Together
    // with "night", which has both, the three ids cover each outcome: chip with popup, chip alone
    // and no chip.
    host::Localization::AddTitleSource(host::Localization::ParseTermFile("quiet.terms.json", R"({
        "languages": [{"name": "english", "code": "en"}],
        "terms": {"hashtags/quiet-name": {"english": "#quiet"}}})"));
    Title("lantern-walk")->HashtagIds = {"night", "nameless", "quiet"};
    Show("lantern-walk");
    runtime->Step(); // the chips of the earlier selection go at the end of the frame
    EXPECT_EQ(Chips(), (std::vector<std::string>{"#night", "#quiet"}));

    // A chip's object is named after the hashtag's id and not after its label, so the path stays
    // the same in every language.
    Tap(std::string(Info) + "Hashtags/Hashtag night");
    runtime->StepSeconds(1);
    ASSERT_TRUE(Popup().GetObject().ActiveSelf());
    EXPECT_EQ(Popup().titleGUI->text, "#night");
    EXPECT_EQ(Popup().textContentGUI->text, "Stories for the evening: stars, lanterns and sleepy animals.");
    EXPECT_FALSE(Popup().buttonsContainer->ActiveSelf());
    // Without buttons a tap on its background closes it, and the screen takes taps again.
    Tap("Canvas/PopupInfoOverlay/Background");
    runtime->StepSeconds(1);
    EXPECT_FALSE(Popup().GetObject().ActiveSelf());

    // A hashtag without a description opens nothing.
    Tap(std::string(Info) + "Hashtags/Hashtag quiet");
    runtime->StepSeconds(1);
    EXPECT_FALSE(Popup().GetObject().ActiveSelf());
}

TEST_F(HashtagsTest, ChipsFollowTheSelectionAndTheLanguageChosenOnTheScreen) {
    Show("lantern-walk");
    EXPECT_EQ(Chips(), (std::vector<std::string>{"#night"}));
    ASSERT_TRUE(host::Localization::SetCurrentLanguage("german"));
    // Setting the language does not stand for the fold-out's choice by itself, so the test raises
    // the event that the fold-out raises when a flag is chosen.
    Orlind::App::AnimatedLanguageButtonsFoldout::OnLanguageChanged()->Raise();
    runtime->Step();
    EXPECT_EQ(Chips(), (std::vector<std::string>{"#nacht"}));
    EXPECT_NE(Details().titleLabel->text, "");
    // The selection changes while the screen stays open, without Show, so the chips have to follow
    // the session. They come in German, since the language is still the one set above.
    Session::SetSelectedTitle(Title("red-boots-in-the-rain"));
    runtime->Step();
    EXPECT_EQ(Chips(), (std::vector<std::string>{"#regen"}));
}

TEST(DetailsDebugText, FourLinesInTheDisplayCulture) {
    // The current time is handed to Describe, so the results do not depend on the day the test
    // runs.
    const host::DateTime now(2024, 6, 1, 12, 0, 0);
    auto title = [](host::DateTime release, std::string engine, std::optional<int64_t> bytes) {
        Orlind::App::Backend::TitleData t;
        t.OrlindRelease = release;
        t.EngineVersion = std::move(engine);
        // Without a size the title gets no bundle data at all, and both lines that come from it,
        // the modification date and the size, are missing from the text.
        if (bytes) {
            Orlind::App::Backend::ContentDataReference bundle;
            bundle.SizeBytes = *bytes;
            bundle.Timestamp = host::DateTime(2024, 5, 2, 8, 30, 5);
            t.RuntimeContentMetaData = bundle;
        }
        return t;
    };
    // A release before now reads "Published"; one at or after now reads "Publishing date", as the
    // third row shows with equal times. An empty engine version becomes 0.0. Sizes are bytes
    // divided by 1,000,000, with two decimals and grouped thousands: 12,345,678 gives 12.35 and
    // 2,000,000,000 gives 2,000.00.
    struct Case {
        Orlind::App::Backend::TitleData title;
        std::string text;
    } cases[] = {
        {title(host::DateTime(2024, 5, 31, 9, 0, 0), "1.33", 12'345'678),
         "Published: 05/31/2024 09:00:00\nLast Modified: 05/02/2024 08:30:05\nMinimum Engine Version: 1.33\n"
         "Size: 12.35 mb"},
        {title(host::DateTime(2024, 7, 1, 0, 0, 0), "", 2'000'000'000),
         "Publishing date: 07/01/2024 00:00:00\nLast Modified: 05/02/2024 08:30:05\nMinimum Engine Version: 0.0\n"
         "Size: 2,000.00 mb"},
        {title(host::DateTime(2024, 6, 1, 12, 0, 0), "2.0", 0),
         "Publishing date: 06/01/2024 12:00:00\nLast Modified: 05/02/2024 08:30:05\nMinimum Engine Version: 2.0\n"
         "Size: 0.00 mb"},
        // A title set from outside the catalogue may have no bundle for this device.
        {title(host::DateTime(2024, 5, 31, 9, 0, 0), "1.0", std::nullopt),
         "Published: 05/31/2024 09:00:00\nMinimum Engine Version: 1.0\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DetailsDebugInfomation::Describe(c.title, now), c.text);
}

} // namespace
} // namespace detailstest
