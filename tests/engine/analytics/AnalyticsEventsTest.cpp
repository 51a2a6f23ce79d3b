/*
 * Covers the analytics events themselves: what they copy from the session and screen on
 * construction, which values Validate refuses, and which keys and typed values ToDictionary gives.
 * The tests are tables of cases, most with a factory that builds a new event, because the moment
 * of construction decides what is copied. Session and screen are static state, so they have to be
 * set before an event is made. Expected key lists are put together base class first, in the order
 * the dictionary must keep.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "device/Device.hpp"
#include "engine/analytics/AnalyticsEngine.hpp"
#include "engine/analytics/ClickEvent.hpp"
#include "engine/analytics/ClickInteractiveEvent.hpp"
#include "engine/analytics/ClosePageEvent.hpp"
#include "engine/analytics/OpenPageEvent.hpp"
#include "engine/analytics/OverlayOpenedEvent.hpp"
#include "engine/analytics/PinchEvent.hpp"
#include "engine/analytics/TitleSettingsEvent.hpp"
#include "engine/analytics/TopBannerInteractionEvent.hpp"
#include "engine/session/BookSession.hpp"
#include "runtime/Runtime.hpp"

using namespace Wendle::Engine;
using namespace Wendle::Engine::Analytics;

namespace {

class AnalyticsEventsTest : public ::testing::Test {
protected:
    // Runs before each test body, so an event built there picks up this screen and book id unless
    // the test changes them first.
    void SetUp() override {
        host::Device::SetScreen(800, 600);
        BookSession::activeBookId = "t1";
    }

    host::Runtime runtime;
};

// A click that passes validation on the 800 by 600 screen.
template <class E> std::unique_ptr<E> ValidClick() {
    // Each value is the least a click needs: a page that is not negative, a time above zero and a
    // point inside the screen. Element names stay unset, which is why an interactive click made
    // here is still invalid.
    auto e = std::make_unique<E>();
    e->PageNumber = 2;
    e->Seconds = 1.5f;
    e->SetPosition({10, 20});
    return e;
}

using Keys = std::vector<std::string>;
const Keys TitleKeys = {"item_id", "is_dev", "published_date", "title_type"};
// The first list is taken by value, so extending it leaves shared constants such as TitleKeys
// unchanged.
Keys Concat(Keys a, const Keys& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST_F(AnalyticsEventsTest, ValidationNamesTheFirstFailingField) {
    struct Case {
        const char* name;
        // A factory and not a finished event: the loop resets the screen first, and the event must
        // be constructed after that.
        std::function<std::unique_ptr<IAnalyticsEvent>()> make;
        const char* message; // nullptr: valid
        // The field the error must name; null together with the message when the event is valid.
        const char* property;
    };
    const Case cases[] = {
        {"page event valid",
         [] {
             auto e = std::make_unique<OpenPageEvent>();
             // Page 0 is accepted although the message says "positive"; the value refused is the
             // default, -1.
             e->PageNumber = 0;
             return e;
         },
         nullptr, nullptr},
        {"page event without title",
         [] {
             auto e = std::make_unique<ClosePageEvent>();
             // Title and page are both wrong here, and the title is the one reported, so its check
             // has to come first.
             e->BookId = "";
             e->PageNumber = -1;
             return e;
         },
         "title name must not be empty", "BookId"},
        {"page event without page", [] { return std::make_unique<OpenPageEvent>(); }, "page number must be positive",
         "PageNumber"},
        {"overlay opened without page", [] { return std::make_unique<Orlind::App::OverlayOpenedEvent>(); },
         "page number must be positive", "PageNumber"},
        {"click valid", [] { return ValidClick<ClickEvent>(); }, nullptr, nullptr},
        {"click at zero seconds outside the screen",
         [] {
             auto e = ValidClick<ClickEvent>();
             // Time and position are both wrong; the time must be reported, so the position is
             // checked later.
             e->Seconds = 0;
             e->SetPosition({-1, -1});
             return e;
         },
         "seconds must be positive", "Seconds"},
        {"click without title at zero seconds",
         [] {
             auto e = ValidClick<ClickEvent>();
             // With the case before, this fixes the order for clicks: title, then seconds, then
             // position.
             e->BookId = "";
             e->Seconds = 0;
             return e;
         },
         "title name must not be empty", "BookId"},
        {"click at NaN seconds",
         [] {
             auto e = ValidClick<ClickEvent>();
             // NaN compares false with everything, so a test written as "Seconds <= 0" would let
             // it through. The check has to be one that NaN fails, such as the negation of
             // "Seconds > 0".
             e->Seconds = std::numeric_limits<float>::quiet_NaN();
             return e;
         },
         "seconds must be positive", "Seconds"},
        {"click left of the screen",
         [] {
             auto e = ValidClick<ClickEvent>();
             // Half a unit outside is enough. Cut to an integer, -0.5 would become 0 and pass, so
             // the comparison must be made on the float.
             e->SetPosition({-0.5f, 10});
             return e;
         },
         "click position lies outside screen boundary", "Position"},
        {"click below the screen",
         [] {
             auto e = ValidClick<ClickEvent>();
             e->SetPosition({10, -1});
             return e;
         },
         "click position lies outside screen boundary", "Position"},
        {"click right of the screen",
         [] {
             auto e = ValidClick<ClickEvent>();
             // Cut to an integer this would be 800, which lies on the edge and is accepted; as a
             // float it is outside.
             e->SetPosition({800.5f, 10});
             return e;
         },
         "click position lies outside screen boundary", "Position"},
        {"click above the screen",
         [] {
             auto e = ValidClick<ClickEvent>();
             e->SetPosition({10, 601});
             return e;
         },
         "click position lies outside screen boundary", "Position"},
        {"click on the right and top edges",
         [] {
             auto e = ValidClick<ClickEvent>();
             // Both upper bounds are inclusive: x may equal the width and y the height.
             e->SetPosition({800, 600});
             return e;
         },
         nullptr, nullptr},
        {"click on a screen that has shrunk since",
         [] {
             auto e = ValidClick<ClickEvent>();
             // The click is made at x = 700 while the screen is 800 wide, and the screen is 600
             // wide by the time of validation. Refusing it means Validate asks the device for its
             // present size and does not use the width the event copied on construction.
             e->SetPosition({700, 10});
             host::Device::SetScreen(600, 800);
             return e;
         },
         "click position lies outside screen boundary", "Position"},
        {"interactive click without element", [] { return ValidClick<ClickInteractiveEvent>(); },
         "ElementName must not be empty", "ElementName"},
        {"interactive click valid",
         [] {
             auto e = ValidClick<ClickInteractiveEvent>();
             e->ElementName = "Bird";
             return e;
         },
         nullptr, nullptr},
        {"interactive click at zero seconds without element",
         [] {
             auto e = ValidClick<ClickInteractiveEvent>();
             // The element name is missing too, but the checks inherited from the click come
             // before the subclass's own.
             e->Seconds = 0;
             return e;
         },
         "seconds must be positive", "Seconds"},
        {"pinch without element", [] { return ValidClick<PinchEvent>(); }, nullptr, nullptr},
        {"music setting as an integer",
         [] {
             auto e = std::make_unique<TitleSettingsEvent>();
             e->PageNumber = 1;
             e->ChangedSetting = TitleSettingsEvent::Setting::Music;
             // An integer 1 is not converted to true; the value has to hold a bool.
             e->Value = int32_t{1};
             return e;
         },
         "Value must be a bool", "Value"},
        {"narration setting without a value",
         [] {
             auto e = std::make_unique<TitleSettingsEvent>();
             // Value is left empty, which is reported with the same message as a value of the
             // wrong type.
             e->PageNumber = 1;
             return e;
         },
         "Value must be a bool", "Value"},
        {"narration setting without a page",
         [] {
             auto e = std::make_unique<TitleSettingsEvent>();
             // The value is fine and the page keeps its default of -1, so the page is what gets
             // named.
             e->Value = true;
             return e;
         },
         "page number must be positive", "PageNumber"},
        {"music setting valid",
         [] {
             auto e = std::make_unique<TitleSettingsEvent>();
             e->PageNumber = 0;
             e->ChangedSetting = TitleSettingsEvent::Setting::Music;
             // False is a real setting, not a missing one: the check looks at the type held and
             // not at whether it is true.
             e->Value = false;
             return e;
         },
         nullptr, nullptr},
        {"banner with both fields empty", [] { return std::make_unique<TopBannerInteractionEvent>(); },
         "title name must not be empty", "TargetTitle"},
        {"banner without banner id",
         [] {
             auto e = std::make_unique<TopBannerInteractionEvent>();
             // Filling the title moves the error on to the banner, so the title is checked first.
             e->TargetTitle = "t2";
             return e;
         },
         "banner name must not be empty", "Banner"},
        {"banner valid",
         [] {
             auto e = std::make_unique<TopBannerInteractionEvent>();
             e->TargetTitle = "t2";
             e->Banner = "summer";
             return e;
         },
         nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One case leaves the screen at 600 by 800, so the size is put back before each factory
        // runs. Without this, a later click could be judged against the wrong bounds.
        host::Device::SetScreen(800, 600);
        auto event = c.make();
        if (c.message == nullptr) {
            EXPECT_NO_THROW(event->Validate());
            continue;
        }
        try {
            event->Validate();
            // Reached when Validate returns without throwing, which for this case is the failure.
            // An exception of another type is not caught here and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const AnalyticsArgumentError& e) {
            EXPECT_STREQ(e.what(), c.message);
            EXPECT_EQ(e.PropertyName(), c.property);
        }
    }
}

TEST_F(AnalyticsEventsTest, ReadingEventsCopyTheBookSession) {
    // These are static fields read by the event constructor; changing them later would not alter
    // an event that already exists.
    BookSession::isDev = true;
    BookSession::titleType = "story";
    struct Case {
        const char* name;
        host::DateTime date;
        int32_t expected;
    };
    // Dates become whole seconds since 1970 in 32 bits. The third is 15/10 = 1.5 s before the
    // epoch, so -1.5 is cut to -1 and not floored to -2. The zero date lies far below the smallest
    // 32-bit value, and 2040 is about 2,209 million seconds against a largest value of
    // 2,147,483,647. Both are clamped to the limit where a plain cast could not represent them.
    const Case cases[] = {
        {"one day after 1970", host::DateTime(1970, 1, 2), 86400},
        {"time zone ignored", host::DateTime(1970, 1, 2, 0, 0, 0, host::DateTimeKind::Local), 86400},
        {"before 1970 truncates toward zero",
         host::DateTime(host::DateTime::UnixEpochTicks - 15 * host::DateTime::TicksPerSecond / 10), -1},
        {"the zero date saturates", host::DateTime(), std::numeric_limits<int32_t>::min()},
        {"after 2038 saturates", host::DateTime(2040, 1, 1), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BookSession::publishDate = c.date;
        // Built inside the loop, after the date is set, because the conversion happens on
        // construction.
        OpenPageEvent event;
        EXPECT_EQ(event.PublishDate, c.expected);
        EXPECT_EQ(event.BookId, "t1");
        EXPECT_TRUE(event.IsDev);
        EXPECT_EQ(event.TitleType, "story");
        // No page has been given yet. -1 is what validation later refuses, so a forgotten page
        // cannot pass for page 0.
        EXPECT_EQ(event.PageNumber, -1);
    }
    // Differs from the 800 by 600 of SetUp, so the click can only have taken these numbers at its
    // own construction.
    host::Device::SetScreen(1024, 768);
    ClickEvent click;
    EXPECT_EQ(click.ScreenWidth, 1024);
    EXPECT_EQ(click.ScreenHeight, 768);
}

TEST_F(AnalyticsEventsTest, ToDictionaryListsTheParametersOfTheClassAndItsBases) {
    const Keys pageKeys = Concat(TitleKeys, {"index"});
    // Derived from pageKeys, so a new key in a base class is added in one place and reaches the
    // subclasses' lists in the right position.
    const Keys clickKeys = Concat(pageKeys, {"position_x", "position_y", "screen_width", "screen_height", "time"});
    struct Case {
        std::function<std::unique_ptr<IAnalyticsEvent>()> make;
        const char* name;
        Keys keys;
    };
    // Subclass keys follow those of their bases. ClosePageEvent and OpenPageEvent add none, so
    // their lists are equal and the event name tells them apart. The banner event stands outside
    // this line: it has just its own two keys, and none of the title parameters.
    const Case cases[] = {
        {[] { return std::make_unique<BaseTitleReadingEvent>(); }, "BaseTitleReadingEvent", TitleKeys},
        {[] { return std::make_unique<OpenPageEvent>(); }, "OpenPageEvent", pageKeys},
        {[] { return std::make_unique<ClosePageEvent>(); }, "ClosePageEvent", pageKeys},
        {[] { return std::make_unique<Orlind::App::OverlayOpenedEvent>(); }, "OverlayOpenedEvent", pageKeys},
        {[] { return std::make_unique<ClickEvent>(); }, "ClickEvent", clickKeys},
        {[] { return std::make_unique<ClickInteractiveEvent>(); }, "ClickInteractiveEvent",
         Concat(clickKeys, {"item_name"})},
        {[] { return std::make_unique<PinchEvent>(); }, "PinchEvent", Concat(clickKeys, {"item_name"})},
        {[] { return std::make_unique<TitleSettingsEvent>(); }, "TitleSettingsEvent",
         Concat(pageKeys, {"item_name", "value"})},
        {[] { return std::make_unique<TopBannerInteractionEvent>(); },
         "TopBannerInteractionEvent",
         {"item_name", "item_id"}},
    };
    // Twice: the second round is served from the per-class cache.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // A new object each round, so whatever is kept from the first round has to belong to
            // the class and not to one event.
            auto event = c.make();
            EXPECT_EQ(event->EventName(), c.name);
            EXPECT_EQ(AnalyticsEngine::ToDictionary(*event).Keys(), c.keys);
        }
}

TEST_F(AnalyticsEventsTest, ToDictionaryReadsTheCurrentValuesWithTheirOwnTypes) {
    // One day after the epoch gives the 86400 expected below; it has to be set before the click is
    // constructed.
    BookSession::publishDate = host::DateTime(1970, 1, 2);
    ClickInteractiveEvent click;
    click.PageNumber = 2;
    click.SetPosition({12.5f, 40});
    click.Seconds = 3;
    click.ElementName = "Bird";
    auto first = AnalyticsEngine::ToDictionary(click);
    EXPECT_EQ(*first.Find("item_id"), AnalyticsValue(std::string("t1")));
    // Another test sets isDev to true, so this value depends on the session starting afresh for
    // each test.
    EXPECT_EQ(*first.Find("is_dev"), AnalyticsValue(false));
    EXPECT_EQ(*first.Find("published_date"), AnalyticsValue(int32_t{86400}));
    EXPECT_EQ(*first.Find("index"), AnalyticsValue(int32_t{2}));
    EXPECT_EQ(*first.Find("position_x"), AnalyticsValue(12.5f));
    EXPECT_EQ(*first.Find("position_y"), AnalyticsValue(40.0f));
    // The screen width is held as a float, unlike "index" and "published_date", which are 32-bit
    // integers. The comparison covers the type as well as the number.
    EXPECT_EQ(*first.Find("screen_width"), AnalyticsValue(800.0f));
    EXPECT_EQ(*first.Find("time"), AnalyticsValue(3.0f));
    EXPECT_EQ(*first.Find("item_name"), AnalyticsValue(std::string("Bird")));

    // Same object, second dictionary: values must be read anew on each call, even though the list
    // of parameters is cached for the class.
    click.PageNumber = 5;
    EXPECT_EQ(*AnalyticsEngine::ToDictionary(click).Find("index"), AnalyticsValue(int32_t{5}));

    TitleSettingsEvent settings;
    settings.ChangedSetting = TitleSettingsEvent::Setting::Music;
    settings.Value = true;
    auto values = AnalyticsEngine::ToDictionary(settings);
    // The setting travels as an enum value, distinct from a plain integer 1.
    EXPECT_EQ(*values.Find("item_name"), AnalyticsValue(AnalyticsEnumValue{1}));
    EXPECT_EQ(*values.Find("value"), AnalyticsValue(true));
    // An empty value does not drop the parameter: "value" is still found and holds an empty
    // AnalyticsValue.
    settings.Value = {};
    EXPECT_EQ(*AnalyticsEngine::ToDictionary(settings).Find("value"), AnalyticsValue());
}
