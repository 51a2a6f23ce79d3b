/*
 * Fills balanced columns with pooled covers once their pictures have loaded. Populate makes
 * columns if there are none, hands back the old covers, takes new ones under the first column,
 * awaits their loads, then spreads them by measured height and reports the tallest column. Because
 * it suspends, a later Populate, a Clear or destruction can overtake it; generation_ shows this,
 * and it then hands back its own covers instead of storing them. Covers and columns are borrowed
 * from PoolManager and must go back there.
 */
#include "app/ui/covers/ColumnLayout.hpp"

#include <algorithm>
#include <exception>

#include "app/device/DeviceTypeUtility.hpp"
#include "app/ui/covers/CoverButton.hpp"
#include "app/ui/covers/CoverSizing.hpp"
#include "app/ui/covers/TitleCoverManager.hpp"
#include "app/ui/orientation/DeviceOrientationManager.hpp"
#include "app/ui/pooling/PoolManager.hpp"
#include "log/Log.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "textures/Texture2D.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/LayoutRebuilder.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RawImage.hpp"

namespace Orlind::App::Covers {

HOST_REGISTER_COMPONENT(TitleCollectionColumnView, "TitleCollectionColumnView");
HOST_REGISTER_COMPONENT(ColumnLayout, "ColumnLayout");

void TitleCollectionColumnView::Fields(host::FieldVisitor& v) {
    v.Field("contentParent", contentParent);
}

void ColumnLayout::Fields(host::FieldVisitor& v) {
    v.Field("columnViewPrefab", columnViewPrefab);
    v.Field("columnParent", columnParent);
    v.Field("spacing", spacing);
}

void ColumnLayout::Awake() {
    prefabName_ = Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Tablet ? "CoverViewTablet"
                                                                                                 : "CoverViewPhone";
    // The offline library and the search share the column pool: the second layout finds it in place, and the
    // pool's own warning says so.
    PoolManager::Instance().CreatePool(columnViewPrefab, ColumnPoolSize);
}

void ColumnLayout::OnDestroy() {
    ++generation_;
}

void ColumnLayout::AddChangeListener(std::function<void(float)> listener) {
    // An empty function is dropped here because calling it in AdjustParent would throw.
    if (listener)
        onPopulated_.push_back(std::move(listener));
}

void ColumnLayout::GenerateColumns() {
    auto* parent = columnParent.Get();
    if (!parent)
        return;
    const bool landscape = Orientation::DeviceOrientationManager::GetScreenOrientation() ==
                           Orientation::DeviceOrientationManager::Simplified::Landscape;
    const bool tablet = Utility::DeviceTypeUtility::CurrentDeviceType() == Utility::DeviceType::Tablet;
    const int n = ColumnCount(tablet, landscape);
    const float w = ColumnWidth(parent->Size().x, spacing, n);
    auto& pools = PoolManager::Instance();
    for (int i = 0; i < n; ++i) {
        auto object = pools.GetObjectFromPool(columnViewPrefab);
        auto* o = object.Get();
        auto* column = o ? o->GetComponent<TitleCollectionColumnView>() : nullptr;
        if (!column) {
            // An object without the expected component is returned, so it is not lost to the pool.
            if (o)
                pools.ReturnObjectToPool(object);
            host::Log::Error("The column template " + columnViewPrefab + " has no column view.");
            continue;
        }
        o->SetParent(&parent->GetObject());
        o->SetLocalScale({1, 1, o->LocalScale().z});
        if (auto* rect = o->GetComponent<host::RectTransform>())
            rect->SetSizeDelta({w, 0});
        // With w 100 and spacing 10, columns start at 0, 110 and 220. A column that could not be
        // made leaves its gap, as i still counts up.
        o->SetLocalPosition({(w + spacing) * static_cast<float>(i), 0, 0});
        columns_.emplace_back(column);
    }
}

CoverButton* ColumnLayout::TakeCover(const TitlePtr& title, host::SceneObject& parent) {
    auto object = PoolManager::Instance().GetObjectFromPool(prefabName_);
    auto* o = object.Get();
    auto* cover = o ? o->GetComponent<CoverButton>() : nullptr;
    if (!cover) {
        if (o)
            PoolManager::Instance().ReturnObjectToPool(object);
        host::Log::Error("No cover could be taken from the pool " + prefabName_ + ".");
        return nullptr;
    }
    o->SetParent(&parent);
    // The lambda holds its own title, since the click can come long after Populate has ended.
    if (auto* overlay = cover->ButtonOverlay.Get())
        overlay->onClick.Subscribe([title] { TitleCoverManager::ShowDetails(title); });
    cover->SetTitleData(title);
    return cover;
}

void ColumnLayout::HandBack(CoverButton& cover) {
    // Cleared before it goes back, because a later taker may get the same object.
    cover.Clear();
    PoolManager::Instance().ReturnObjectToPool(host::Ref<host::SceneObject>(&cover.GetObject()));
}

host::Task<void> ColumnLayout::Populate(std::vector<TitlePtr> titles) {
    // Existing columns are reused, so a new orientation changes their number only after Clear.
    if (columns_.empty())
        GenerateColumns();
    ClearCoverButtons();
    // Taken before the first wait: an earlier Populate that is still suspended will find the
    // number changed and give up its covers.
    const uint64_t mine = ++generation_;
    host::Log::Warning("Populating " + std::to_string(titles.size()) + " titles.");
    auto* first = columns_.empty() ? nullptr : columns_.front().Get();
    auto* firstParent = first ? first->contentParent.Get() : nullptr;
    if (!firstParent)
        co_return;
    // Covers are sized to the column's width, or to its content's width if the column has no
    // RectTransform.
    const float width = first->GetObject().GetComponent<host::RectTransform>()
                            ? first->GetObject().GetComponent<host::RectTransform>()->Size().x
                            : firstParent->Size().x;

    // This object may be gone after a co_await, so the code past the waits goes through the Ref
    // rather than this.
    host::Ref<ColumnLayout> self(this);
    std::vector<host::Ref<CoverButton>> covers;
    std::vector<host::Task<void>> loads;
    for (const auto& title : titles) {
        auto* cover = TakeCover(title, firstParent->GetObject());
        if (!cover)
            continue;
        covers.emplace_back(cover);
        // What the load needs is passed as parameters, which the coroutine keeps in its frame;
        // captures would be gone with the temporary lambda. The cover is looked up again after the
        // wait, as it may have been destroyed meanwhile.
        loads.push_back([](host::Ref<CoverButton> c, TitlePtr t, float w) -> host::Task<void> {
            if (auto* b = c.Get())
                co_await b->FetchAndSetCoverImage();
            if (auto* b = c.Get())
                b->SetSize({w, 0}, true, 0);
            if (auto* b = c.Get())
                co_await b->Initialize(std::move(t), true);
        }(covers.back(), title, width));
    }
    // Each load is awaited even after one fails, so no cover is handed back while its load is
    // still running. The first failure is kept and rethrown once the covers have been returned.
    std::exception_ptr failure;
    for (auto& load : loads) {
        try {
            co_await load;
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    auto* layout = self.Get();
    const bool superseded = !layout || layout->generation_ != mine;
    std::vector<host::Ref<CoverButton>> kept;
    for (auto& ref : covers) {
        auto* cover = ref.Get();
        if (!cover)
            continue;
        auto* image = cover->CoverImage.Get();
        const auto& texture = image ? image->GetTexture() : nullptr;
        const bool pictured = texture && texture->Width() > 0 && texture->Height() > 0;
        // A superseded call, a failed one, or a cover without a picture (nothing to size it by): handed back.
        if (superseded || failure || !pictured)
            HandBack(*cover);
        else
            kept.push_back(ref);
    }
    if (failure)
        std::rethrow_exception(failure);
    if (superseded)
        co_return;
    layout->coverButtons_ = std::move(kept);
    layout->DistributeCoversToColumns();
    layout->AdjustParent();
}

void ColumnLayout::DistributeCoversToColumns() {
    std::vector<float> heights;
    std::vector<CoverButton*> covers;
    for (auto& ref : coverButtons_)
        if (auto* c = ref.Get()) {
            // Dead refs are skipped in both lists together, so that index i in the placement still
            // means covers[i].
            covers.push_back(c);
            auto* rect = c->rectTransform();
            heights.push_back(rect ? rect->Size().y : 0);
        }
    const auto placement = DistributeToColumns(heights, static_cast<int>(columns_.size()));
    for (size_t i = 0; i < covers.size() && i < placement.columnOf.size(); ++i) {
        auto* column = columns_[static_cast<size_t>(placement.columnOf[i])].Get();
        auto* content = column ? column->contentParent.Get() : nullptr;
        auto& o = covers[i]->GetObject();
        o.SetLocalScale({1, 1, o.LocalScale().z});
        if (content)
            o.SetParent(&content->GetObject());
    }
}

void ColumnLayout::AdjustParent() {
    float tallest = 0;
    for (auto& ref : columns_) {
        auto* column = ref.Get();
        auto* content = column ? column->contentParent.Get() : nullptr;
        if (!content)
            continue;
        // The covers were moved just now, so the layout is rebuilt at once; otherwise the height
        // read next could be the old one.
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
        tallest = std::max(tallest, content->Size().y);
    }
    // A copy is walked, since a listener may add or remove listeners while the loop runs.
    auto listeners = onPopulated_;
    for (auto& listener : listeners)
        listener(tallest);
}

void ColumnLayout::ClearCoverButtons() {
    for (auto& ref : coverButtons_)
        if (auto* cover = ref.Get())
            HandBack(*cover);
    coverButtons_.clear();
}

void ColumnLayout::ClearColumns() {
    if (columns_.empty()) {
        host::Log::Warning("Something went wrong! \"columnns\" collection was null.");
        return;
    }
    for (auto& ref : columns_)
        if (auto* column = ref.Get())
            PoolManager::Instance().ReturnObjectToPool(host::Ref<host::SceneObject>(&column->GetObject()));
    columns_.clear();
}

void ColumnLayout::Clear() {
    // Moved on first, so that a Populate still waiting hands its covers back instead of filling a
    // cleared layout.
    ++generation_;
    // Placed covers are children of the columns, so they go back before the columns that hold
    // them.
    ClearCoverButtons();
    ClearColumns();
}

} // namespace Orlind::App::Covers
