// The collection screen's rows: which categories are shown and in which order, and the rows of one
// activation with their covers.
#include <algorithm>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/catalogue/favourites/Favourites.hpp"
#include "app/screens/CategoryView.hpp"
#include "app/screens/CollectionScreen.hpp"
#include "localization/Localization.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "prefs/Prefs.hpp"

namespace Orlind::App::Screens {

namespace {

using Backend::CollectionPageCategory;
using TitlePtr = CollectionScreen::TitlePtr;
using CategoryPtr = CollectionScreen::CategoryPtr;

// A missing title or translation gives an empty string, which sorts before any real title.
std::string TitleOf(const TitlePtr& title, const std::string& language) {
    const auto* translation = title ? title->ActiveTranslation(language) : nullptr;
    return translation ? translation->Title : std::string();
}

bool HasTranslation(const TitlePtr& title, const std::string& language) {
    return title && title->Translations && title->Translations->count(language) > 0;
}

// A row is shown when one of its titles is translated into the interface language and has a cover in its
// active translation.
bool IsCovered(const CollectionPageCategory& category, const std::string& language) {
    return std::any_of(category.RuntimeTitles.begin(), category.RuntimeTitles.end(), [&](const TitlePtr& t) {
        // Both conditions must hold for the same title: one title translated without a cover and
        // another with a cover but no translation do not add up to a shown row.
        if (!HasTranslation(t, language))
            return false;
        const auto* translation = t->ActiveTranslation(language);
        return translation && translation->CoverAsset.has_value();
    });
}

} // namespace

// Builds the list afresh on each call: covered categories by ascending SortIndex, favourites moved
// to second place, and the dev row in front of everything. With categories of SortIndex 5, 1 and
// 3, some favourites and dev mode online, the result is dev, 1, favourites, 3, 5.
std::vector<CategoryPtr> CollectionScreen::GetActiveCategories() {
    const std::string language = host::Localization::CurrentLanguageCode();
    auto categories = Session::Categories();
    auto titles = Session::TitleMetaData();

    CategoryPtr favourites = Session::GetById(categories, "favourites");
    // A session without this category gets a record that lives just as long as the returned list.
    // It is not among the session's categories, so its SortIndex takes no part in the sort below;
    // the row is placed by position.
    if (!favourites) {
        favourites = std::make_shared<CollectionPageCategory>();
        favourites->Id = "favourites";
        favourites->SortIndex = 999;
    }
    std::vector<TitlePtr> favourite;
    if (titles)
        for (auto& t : *titles)
            if (t && Favourites::IsFavourite(t))
                favourite.push_back(t);
    std::stable_sort(favourite.begin(), favourite.end(),
                     [&](const TitlePtr& a, const TitlePtr& b) { return TitleOf(a, language) < TitleOf(b, language); });
    // Must come before the rows are picked: the loop below reads this list when the session has a
    // favourites record. Without any favourite the list becomes empty, and the loop leaves the row
    // out.
    favourites->RuntimeTitles = std::move(favourite);

    std::vector<CategoryPtr> rows;
    if (categories)
        for (auto& category : *categories)
            if (category && !category->RuntimeTitles.empty() && IsCovered(*category, language))
                rows.push_back(category);
    std::stable_sort(rows.begin(), rows.end(),
                     [](const CategoryPtr& a, const CategoryPtr& b) { return a->SortIndex < b->SortIndex; });

    // The row is taken out of its sorted place first so that it cannot appear twice: A, B,
    // favourites becomes A, B and then A, favourites, B. Whether a row is left is asked after the
    // removal, since begin() + 1 is valid only then; otherwise favourites is the sole row.
    if (!favourites->RuntimeTitles.empty()) {
        rows.erase(std::remove(rows.begin(), rows.end(), favourites), rows.end());
        rows.insert(rows.begin() + (rows.empty() ? 0 : 1), favourites);
    }

    if (Session::IsDevModeEnabled() && Session::HasInternet()) {
        auto dev = std::make_shared<CollectionPageCategory>();
        dev->Id = "dev";
        dev->SortIndex = -1000;
        if (titles)
            for (auto& t : *titles)
                if (t)
                    dev->RuntimeTitles.push_back(t);
        // Titles without content metadata share the default time, so among themselves they are
        // ordered by title text.
        auto stamp = [](const TitlePtr& t) {
            return t->RuntimeContentMetaData ? t->RuntimeContentMetaData->Timestamp : host::DateTime();
        };
        std::stable_sort(dev->RuntimeTitles.begin(), dev->RuntimeTitles.end(),
                         [&](const TitlePtr& a, const TitlePtr& b) {
                             if (stamp(a) != stamp(b))
                                 return stamp(a) > stamp(b);
                             return TitleOf(a, language) < TitleOf(b, language);
                         });
        // Inserted after all sorting, so it comes first whatever SortIndex the other rows have.
        rows.insert(rows.begin(), dev);
    }
    return rows;
}

// Filters and sorts a copy, so the category keeps its own order for other readers. In autoplay
// mode titles without the autoplay mark are dropped. The result can be empty, and the row is then
// built without covers.
std::vector<TitlePtr> CollectionScreen::RowTitles(const CollectionPageCategory& category, bool isAutoplay) {
    const std::string language = host::Localization::CurrentLanguageCode();
    std::vector<TitlePtr> titles;
    for (auto& t : category.RuntimeTitles)
        if (t && (!isAutoplay || t->IsAutoPlay))
            titles.push_back(t);
    switch (category.Sorting) {
    case CollectionPageCategory::SortingBehaviour::latest:
        std::stable_sort(titles.begin(), titles.end(),
                         [](const TitlePtr& a, const TitlePtr& b) { return a->OrlindRelease > b->OrlindRelease; });
        break;
    case CollectionPageCategory::SortingBehaviour::alphabetical:
        // Equal title texts keep the category's order, because the sort is stable.
        std::stable_sort(titles.begin(), titles.end(), [&](const TitlePtr& a, const TitlePtr& b) {
            return TitleOf(a, language) < TitleOf(b, language);
        });
        break;
    case CollectionPageCategory::SortingBehaviour::none:
        break;
    }
    // A title without a translation into the interface language gets no cover in the row.
    titles.erase(
        std::remove_if(titles.begin(), titles.end(), [&](const TitlePtr& t) { return !HasTranslation(t, language); }),
        titles.end());
    return titles;
}

host::Task<void> CollectionScreen::CategoriesLifeCycle(host::Ref<CollectionScreen> self,
                                                       host::Task<void> screenLifeCycleTask) {
    try {
        if (!self)
            co_return;
        // The rows of the previous activation stay in the scene until this point. A view that is
        // already gone is skipped, and the list is cleared afterwards so that it holds just the
        // new rows.
        for (auto& view : self->activeCategoryViews)
            if (auto* v = view.Get())
                host::Destroy(&v->GetObject());
        // A preference that was never stored counts as off. It is read once here, so all rows of
        // an activation follow the same setting.
        const bool isAutoplay = host::Prefs::GetInt("AutoPlay", 0) == 1;
        self->activeCategoryViews.clear();
        auto* grid = self->bookGrid.Get();
        if (!grid)
            throw std::runtime_error("The collection screen has no container for its rows.");
        for (auto& category : GetActiveCategories()) {
            host::SceneObject* row = InstantiateTemplate(self->CategoryPrefab, *grid);
            auto* view = row ? row->GetComponent<CategoryView>() : nullptr;
            if (!view)
                throw std::runtime_error("The row template '" + self->CategoryPrefab + "' has no category view.");
            // Named by its category, so that a row can be found by its path.
            row->SetName(category->Id);
            view->Init(*category);
            auto* strip = view->coverParent.Get();
            // The cover tasks are not awaited, so a slow picture holds up neither the next cover
            // nor the next row. A row template without a strip takes the covers directly under its
            // root.
            for (auto& title : RowTitles(*category, isAutoplay))
                view->CreateCoverView(*self, self->CoverPrefab, title, strip ? *strip : *row);
            self->activeCategoryViews.emplace_back(view);
        }
        // Nothing follows this wait: the end of an activation leaves the rows in place, and the
        // next run of this method destroys them.
        co_await screenLifeCycleTask;
    } catch (const std::exception& e) {
        host::Log::Exception(e, "collection rows");
    }
}

} // namespace Orlind::App::Screens
