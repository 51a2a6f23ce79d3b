// The id look-ups over shared records, and the selection event.
#include <gtest/gtest.h>

#include "SessionFixture.hpp"

namespace {

using Orlind::App::MakeList;
using Orlind::App::Session;
using Orlind::App::Backend::TitleData;

std::shared_ptr<TitleData> Title(const std::string& id, const std::string& type = "") {
    auto title = std::make_shared<TitleData>();
    title->Id = id;
    title->TitleType = type;
    return title;
}

TEST(IdLookups, FindAndResolveGiveTheSharedRecordsInTheAskedOrder) {
    // Two records share the id "a". The checks compare pointers, so they can tell which of the two
    // was returned.
    auto a = Title("a"), b = Title("b"), a2 = Title("a", "second");
    auto list = MakeList<TitleData>({a, b, a2});
    // A list that was never set, as opposed to one that is set but has no items; the look-ups
    // accept both.
    Orlind::App::TitleList none;

    EXPECT_EQ(Session::GetById(list, "a"), a) << "the first with the id";
    EXPECT_EQ(Session::GetById(*list, "b"), b);
    EXPECT_EQ(Session::GetById(list, "c"), nullptr);
    EXPECT_EQ(Session::GetById(none, "a"), nullptr);
    // Starts out non-null so that the failed look-up below proves the output is cleared, not just
    // left alone.
    std::shared_ptr<TitleData> found = b;
    EXPECT_FALSE(Session::TryGetById(list, "c", found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(Session::TryGetById(list, "a", found));
    EXPECT_EQ(found, a);

    // The result follows the order of the ids, not of the list, and unknown ids are skipped: four
    // ids give three records.
    auto resolved = Session::ResolveFromIdList(list, {"b", "missing", "a", "b"});
    ASSERT_EQ(resolved.size(), 3u);
    EXPECT_EQ(resolved[0], b);
    EXPECT_EQ(resolved[1], a);
    EXPECT_EQ(resolved[2], b) << "an id listed twice gives the one record twice";
    EXPECT_TRUE(Session::ResolveFromIdList(none, {"a"}).empty());

    EXPECT_TRUE(Session::DataExists(list));
    EXPECT_FALSE(Session::DataExists(none));
    // An empty list counts as no data, just like an unset one.
    EXPECT_FALSE(Session::DataExists(MakeList<TitleData>({})));
}

TEST(Selection, EverySetRaisesTheEventWithTheNewValueAndResetDropsSubscribers) {
    host::Runtime rt;
    auto title = Title("moon-garden");
    std::vector<std::shared_ptr<TitleData>> seen;
    [[maybe_unused]] auto token =
        Session::OnSelectedBookChange().Subscribe([&](std::shared_ptr<TitleData> t) { seen.push_back(t); });
    Session::SetSelectedTitle(title);
    // Setting the same title again still raises the event; there is no check for a change.
    Session::SetSelectedTitle(title);
    Session::SetSelectedTitle(nullptr);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], title);
    EXPECT_EQ(seen[1], title);
    EXPECT_EQ(seen[2], nullptr);
    EXPECT_EQ(Session::SelectedTitle(), nullptr);

    Session::Reset();
    // The count stays at three because Reset has removed the subscriber, so code that must keep
    // listening has to subscribe again afterwards.
    Session::SetSelectedTitle(title);
    EXPECT_EQ(seen.size(), 3u);
}

} // namespace
