/*
 * Scrolls long, endless or wrapping lists with a small window of pooled cells. The content's
 * children show the global indices from itemGlobalIndexStart up to, but not including,
 * itemGlobalIndexEnd, in that order. Moves by the snap and by SrollToCell pass through
 * SetContentAnchoredPosition, which adds or removes lines at both edges and then finds the closest
 * cell. Swipes and auto-advance only change itemGlobalIndexTarget; LateUpdate eases the content
 * toward it when snapping is on. RefillCells builds the window anew, while RefreshCells fills the
 * present cells again.
 */
#include "app/ui/scrolling/RondelScrollRect.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "app/ui/carousels/PageDotIndicator.hpp"
#include "app/ui/scrolling/RondelScrollArraySource.hpp"
#include "app/ui/scrolling/RondelScrollSendIndexSource.hpp"
#include "input/PointerEventData.hpp"
#include "log/Log.hpp"
#include "math/SmoothDamp.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "time/Clock.hpp"
#include "ui/RectTransform.hpp"
#include "ui/layout/GridLayoutGroup.hpp"
#include "ui/layout/HorizontalOrVerticalLayoutGroup.hpp"
#include "ui/layout/LayoutRebuilder.hpp"

namespace Orlind::App::Scrolling {

namespace {
// Moves shorter than this count as none.
constexpr float kNoMove = 1e-5f;
// The snap rests exactly on its cell once this close.
constexpr float kSnapRest = 0.01f;

std::string Number(float v) {
    std::ostringstream out;
    // A stream writes 2.5 as "2.5", where std::to_string would give "2.500000".
    out << v;
    return out.str();
}

int Sign(float v) {
    return v > 0 ? 1 : v < 0 ? -1 : 0;
}
} // namespace

void RondelScrollRect::Fields(host::FieldVisitor& v) {
    ScrollRect::Fields(v);
    v.Field("prefabSource", prefabSource);
    v.Field("totalCount", totalCount);
    v.Field("wrapMode", wrapMode);
    v.Field("m_SnapToContent", m_SnapToContent);
    v.Field("reverseDirection", reverseDirection);
    v.Field("autoScrollTime", autoScrollTime);
    v.Field("dragTimeThreshold", dragTimeThreshold);
    v.Field("dragDistanceThreshold", dragDistanceThreshold);
    v.Field("velocityThreshold", velocityThreshold);
    v.Field("m_HorizontalDotIndicator", m_HorizontalDotIndicator);
}

void RondelScrollRect::Awake() {
    ScrollRect::Awake();
    if (auto* grid = ContentGrid(); grid && grid->constraintCount > MaxCellsPerLine)
        host::Log::Error("Recycling scroll view on '" + GetObject().Name() + "': at most " +
                         std::to_string(MaxCellsPerLine) + " cells a line are made, not " +
                         std::to_string(grid->constraintCount) + ".");
    if (!std::isfinite(autoScrollTime))
        autoScrollTime = 0;
    dragDistanceThreshold = std::isfinite(dragDistanceThreshold) ? std::clamp(dragDistanceThreshold, 0.0f, 1.0f) : 0.5f;
}

void RondelScrollRect::OnEnable() {
    ScrollRect::OnEnable();
    StartAutoAdvance();
}

void RondelScrollRect::OnDisable() {
    // The host stops this view's frame tasks with it.
    autoAdvanceRunning_ = false;
    // A stopped scroll task never reaches its own reset of this flag, and a flag left set would
    // keep SnapStep from running after the next enable.
    scrollingToCell_ = false;
    dragStarted_ = false;
    ScrollRect::OnDisable();
}

// --- Indices and geometry -------------------------------------------------------------------------------

int RondelScrollRect::IndexToLimitedIndex(int index) const {
    if (wrapMode) {
        if (totalCount == 0 || index == 0)
            return 0;
        if (totalCount < 0)
            return index;
        // The remainder keeps the sign of the index in C++, so negative ones are lifted by the
        // count: with 5 entries, index -1 gives 4 and index 7 gives 2.
        const int r = index % totalCount;
        return r < 0 ? r + totalCount : r;
    }
    // Within the list (clamping into the window would give a cell made before it the window's first index).
    if (totalCount < 0)
        return index;
    return std::clamp(index, 0, std::max(0, totalCount - 1));
}

float RondelScrollRect::Lead(const host::Rect& r) const {
    // Compares both corners, because a GetDimension that flips the sign of its axis also swaps
    // which corner comes first.
    return std::min(GetDimension(r.min()), GetDimension(r.max()));
}

float RondelScrollRect::Trail(const host::Rect& r) const {
    return std::max(GetDimension(r.min()), GetDimension(r.max()));
}

host::Rect RondelScrollRect::BoundsInView(const host::RectTransform& rect) const {
    host::RectTransform* view = ViewRect();
    if (!view)
        return {};
    const host::SceneObject& vo = view->GetObject();
    // The limits start inside out, so the first corner replaces all four. Working in the view's
    // local space makes cell edges comparable with the view's own bounds.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const host::Vector3& w : rect.GetWorldCorners()) {
        host::Vector3 p = vo.InverseTransformPoint(w);
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

host::Vector2 RondelScrollRect::OwnSize() const {
    auto* own = GetObject().GetComponent<host::RectTransform>();
    return own ? own->GetRect().size() : host::Vector2{};
}

float RondelScrollRect::ViewLength() const {
    return std::abs(GetDimension(ViewBounds().size()));
}

void RondelScrollRect::RebuildContent() {
    if (auto* c = content.Get())
        host::LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
    UpdateBounds();
}

float RondelScrollRect::ContentSpacing() {
    // Read once and then kept, so a later change of the layout's spacing has no effect here.
    // Without content nothing is kept, and the next call tries again.
    if (contentSpacing_)
        return *contentSpacing_;
    auto* c = content.Get();
    if (!c)
        return 0;
    float spacing = 0;
    if (auto* group = c->GetObject().GetComponent<host::HorizontalOrVerticalLayoutGroup>())
        spacing = group->spacing;
    else if (auto* grid = ContentGrid())
        spacing = std::abs(GetDimension(grid->spacing));
    contentSpacing_ = std::isfinite(spacing) ? spacing : 0;
    return *contentSpacing_;
}

host::GridLayoutGroup* RondelScrollRect::ContentGrid() {
    // Read once the content is known.
    if (!contentLayoutRead_) {
        if (auto* c = content.Get()) {
            // The flag is separate from the reference, so content without a grid is not searched
            // again on every call.
            contentLayoutRead_ = true;
            grid_ = host::Ref<host::GridLayoutGroup>(c->GetObject().GetComponent<host::GridLayoutGroup>());
        }
    }
    return grid_.Get();
}

int RondelScrollRect::ContentConstraintCount() {
    auto* grid = ContentGrid();
    if (!grid || grid->constraint == host::GridLayoutGroup::Constraint::Flexible)
        return 1;
    // At least 1, because callers divide by this count and take remainders with it.
    return std::clamp(grid->constraintCount, 1, MaxCellsPerLine);
}

host::SceneObject* RondelScrollRect::CellAt(int index) const {
    auto* c = content.Get();
    if (!c || index < itemGlobalIndexStart || index >= itemGlobalIndexEnd)
        return nullptr;
    // Child positions count from the window's start: with a start of 4, index 6 is child 2.
    return c->GetObject().Child(static_cast<size_t>(index - itemGlobalIndexStart));
}

// --- Growing and shrinking the window ---------------------------------------------------------------------

host::RectTransform* RondelScrollRect::InstantiateNextItem(int globalIndex, bool atStart) {
    auto* c = content.Get();
    if (!c)
        return nullptr;
    host::Ref<host::SceneObject> cell = prefabSource.GetObject();
    host::SceneObject* object = cell.Get();
    if (!object)
        return nullptr;
    object->SetParent(&c->GetObject(), false);
    if (atStart)
        object->SetAsFirstSibling();
    object->SetActive(true);
    // The data source gets the index within the list, while the window goes on counting in global
    // indices, which may be negative or past the count when wrapping.
    dataSource->ProvideData(*object, IndexToLimitedIndex(globalIndex), OwnSize());
    return object->GetComponent<host::RectTransform>();
}

void RondelScrollRect::HandBack(host::SceneObject& cell) {
    prefabSource.ReturnObject(cell);
    // A child the pool does not take (one placed in the scene) would stay in the window for good.
    if (auto* c = content.Get(); c && cell.Parent() == &c->GetObject()) {
        // Detached before it is destroyed, so the content's child count falls at once; the delete
        // loops and the line arithmetic depend on that count.
        cell.SetParent(nullptr, false);
        host::Destroy(&cell);
    }
}

void RondelScrollRect::HandBackAll() {
    auto* c = content.Get();
    if (!c)
        return;
    // Walks its own copy, since each HandBack takes a child out of the live list. Going from last
    // to first puts the first cell on top of the pool's stack, so a refill from the start gets the
    // same clones in the same order.
    const auto children = c->GetObject().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        HandBack(**it);
}

float RondelScrollRect::NewItemAtEnd() {
    if (EndsAtCount() && itemGlobalIndexEnd >= totalCount)
        return 0;
    auto* c = content.Get();
    if (!c)
        return 0;
    const int perLine = ContentConstraintCount();
    // Completes a partly filled line before a new one begins: with 3 cells a line and 5 children,
    // one cell is added; with 6 children, three are.
    const int count = perLine - static_cast<int>(c->GetObject().ChildCount() % static_cast<size_t>(perLine));
    float size = 0;
    for (int i = 0; i < count; ++i) {
        host::RectTransform* cell = InstantiateNextItem(itemGlobalIndexEnd, false);
        if (!cell)
            break;
        // The line counts with its largest cell.
        size = std::max(GetSize(*cell), size);
        ++itemGlobalIndexEnd;
        if (EndsAtCount() && itemGlobalIndexEnd >= totalCount)
            break;
    }
    if (size > 0) {
        // Keeps the removal distance at one and a half lines or more. With a line of 100, an edge
        // must lie more than 150 outside the view before a line goes, so taking it away opens no
        // gap and a line just added is not removed at once.
        threshold = std::max(threshold, size * 1.5f);
        if (reverseDirection)
            MoveContent(size);
    }
    return size;
}

float RondelScrollRect::NewItemAtStart() {
    const int perLine = ContentConstraintCount();
    // A finite list gets a line at the start only when a whole one fits before the window: with 3
    // cells a line, a start of 2 adds nothing.
    if (EndsAtCount() && itemGlobalIndexStart < perLine)
        return 0;
    float size = 0;
    for (int i = 0; i < perLine; ++i) {
        // Each cell goes in front of the one made before it, so the indices run downward from the
        // start. In a wrapping list the start becomes negative: global index -1 of 5 entries shows
        // entry 4.
        host::RectTransform* cell = InstantiateNextItem(itemGlobalIndexStart - 1, true);
        if (!cell)
            break;
        --itemGlobalIndexStart;
        size = std::max(GetSize(*cell), size);
    }
    if (size > 0) {
        threshold = std::max(threshold, size * 1.5f);
        // The new line pushes the shown cells along by its size; the opposite shift of the content
        // hides that.
        if (!reverseDirection)
            MoveContent(-size);
    }
    return size;
}

float RondelScrollRect::DeleteItemAtEnd() {
    const int perLine = ContentConstraintCount();
    const bool moving = IsDragging() || Velocity().x != 0 || Velocity().y != 0;
    // At the first line of a bouncing list the end stays, so the content does not jump.
    if (moving && EndsAtCount() && itemGlobalIndexStart < perLine)
        return 0;
    auto* c = content.Get();
    if (!c)
        return 0;
    float size = 0;
    for (int i = 0; i < perLine && c->GetObject().ChildCount() > 0; ++i) {
        host::SceneObject* last = c->GetObject().Children().back();
        if (auto* rect = last->GetComponent<host::RectTransform>())
            size = std::max(GetSize(*rect), size);
        HandBack(*last);
        --itemGlobalIndexEnd;
        // Stops at a line boundary, so a partial last line goes alone: with 3 cells a line and an
        // end of 8, cells 7 and 6 are removed and the end is 6.
        if (itemGlobalIndexEnd % perLine == 0)
            break;
    }
    if (size > 0 && reverseDirection)
        MoveContent(-size);
    return size;
}

float RondelScrollRect::DeleteItemAtStart() {
    const int perLine = ContentConstraintCount();
    const bool moving = IsDragging() || Velocity().x != 0 || Velocity().y != 0;
    // The counterpart for the other end of the list: while the view moves and the window has
    // reached the last line, the start stays.
    if (moving && EndsAtCount() && itemGlobalIndexEnd >= totalCount - perLine)
        return 0;
    auto* c = content.Get();
    if (!c)
        return 0;
    float size = 0;
    for (int i = 0; i < perLine && c->GetObject().ChildCount() > 0; ++i) {
        host::SceneObject* first = c->GetObject().Children().front();
        if (auto* rect = first->GetComponent<host::RectTransform>())
            size = std::max(GetSize(*rect), size);
        HandBack(*first);
        ++itemGlobalIndexStart;
        if (itemGlobalIndexStart % perLine == 0)
            break;
    }
    if (size > 0 && !reverseDirection)
        MoveContent(size);
    return size;
}

void RondelScrollRect::MoveContent(float value) {
    auto* c = content.Get();
    if (!c || value == 0)
        return;
    const host::Vector2 offset = GetVector(value);
    // Sets the position directly. SetContentAnchoredPosition would update the window again while a
    // line is being added or removed.
    c->SetAnchoredPosition(c->AnchoredPosition() + offset);
    OffsetDragState(offset);
    // Shifting the remembered position as well keeps this correction from looking like a scroll
    // movement to LateUpdate.
    lastPosition_ = lastPosition_ + offset;
}

bool RondelScrollRect::UpdateItems(const host::Rect& viewBounds, const host::Rect& contentBounds) {
    bool changed = false;
    // Each loop ends when a step adds or removes nothing: at the end of a finite list, without a template,
    // or with cells of no length.
    const float viewTrail = Trail(viewBounds), contentTrail = Trail(contentBounds);
    if (viewTrail > contentTrail) {
        float size = NewItemAtEnd(), total = size;
        // The bounds were taken before any change, so added lines are summed instead of measured.
        // With a view edge at 500, a content edge at 320 and lines of 100, two are added: 420 is
        // still short, 520 is enough.
        while (size > 0 && viewTrail > contentTrail + total) {
            size = NewItemAtEnd();
            total += size;
        }
        changed |= total > 0;
    } else if (viewTrail < contentTrail - threshold) {
        float size = DeleteItemAtEnd(), total = size;
        // With a threshold of 150, a content edge at 700 and a view edge at 500, one line of 100
        // goes; the edge at 600 is then within the limit.
        while (size > 0 && viewTrail < contentTrail - threshold - total) {
            size = DeleteItemAtEnd();
            total += size;
        }
        changed |= total > 0;
    }
    const float viewLead = Lead(viewBounds), contentLead = Lead(contentBounds);
    if (viewLead < contentLead) {
        float size = NewItemAtStart(), total = size;
        while (size > 0 && viewLead < contentLead - total) {
            size = NewItemAtStart();
            total += size;
        }
        changed |= total > 0;
    } else if (viewLead > contentLead + threshold) {
        float size = DeleteItemAtStart(), total = size;
        while (size > 0 && viewLead > contentLead + threshold + total) {
            size = DeleteItemAtStart();
            total += size;
        }
        changed |= total > 0;
    }
    return changed;
}

void RondelScrollRect::UpdateWindow() {
    if (!content)
        return;
    UpdateBounds();
    // The layout is forced only when cells came or went, as a plain move leaves their arrangement
    // unchanged.
    if (UpdateItems(ViewBounds(), ContentBounds()))
        RebuildContent();
}

void RondelScrollRect::UpdateClosest() {
    auto* c = content.Get();
    if (!c)
        return;
    const float viewLead = Lead(ViewBounds());
    const float half = ViewLength() * 0.5f;
    const auto& children = c->GetObject().Children();
    for (size_t i = 0; i < children.size(); ++i) {
        auto* rect = children[i]->GetComponent<host::RectTransform>();
        if (!rect)
            continue;
        // Takes the first cell in window order whose leading edge is within half a view of the
        // view's leading edge. In a view of 400 with cells starting at -300, 0 and 300, that is
        // the second. When none fits, the earlier index stays.
        if (std::abs(Lead(BoundsInView(*rect)) - viewLead) <= half) {
            itemGlobalIndexClosest = itemGlobalIndexStart + static_cast<int>(i);
            return;
        }
    }
}

void RondelScrollRect::SetContentAnchoredPosition(host::Vector2 position) {
    auto* c = content.Get();
    if (!c)
        return;
    const host::Vector2 now = c->AnchoredPosition();
    // An axis that does not scroll keeps its present value, whatever the caller asks for.
    if (!horizontal)
        position.x = now.x;
    if (!vertical)
        position.y = now.y;
    if (!host::vec::Finite(position) || (position - now).Magnitude() < kNoMove)
        return;
    ScrollRect::SetContentAnchoredPosition(position);
    // The window comes first, because adding or removing cells changes both the start index and
    // the children that UpdateClosest reads.
    UpdateWindow();
    UpdateClosest();
}

// --- Filling -----------------------------------------------------------------------------------------------

void RondelScrollRect::SetObjectsToFill(std::optional<std::vector<host::Json>> entries) {
    // No value and an empty array differ: without a value the index source is used, while an empty
    // array gives a source that fills nothing. Cells already shown change only when they are
    // filled again.
    if (entries)
        dataSource = std::make_shared<RondelScrollArraySource>(std::move(*entries));
    else
        dataSource = RondelScrollSendIndexSource::Instance();
}

void RondelScrollRect::ClearCells() {
    itemGlobalIndexStart = itemGlobalIndexEnd = itemGlobalIndexTarget = 0;
    totalCount = 0;
    SetObjectsToFill(std::nullopt);
    HandBackAll();
    // A drag switches auto-advance off; an emptied view starts with it on again.
    SetAutoSwipe(true);
}

void RondelScrollRect::SetCount(int newCount) {
    // Taken under the old count, so the same entry stays in front: with 5 wrapping entries and a
    // target of 7 the refill starts at 2, even when the new count is 10.
    const int offset = IndexToLimitedIndex(itemGlobalIndexTarget);
    totalCount = newCount;
    if (auto* dots = m_HorizontalDotIndicator.Get()) {
        dots->SetIndicatorSize(newCount);
        // The row was told its size directly, so forgetting it here makes UpdateDots send both
        // size and active dot again.
        dotsTold_.Reset();
    }
    RefillCells(offset);
}

void RondelScrollRect::RefillCells(int offset) {
    auto* c = content.Get();
    if (!c || prefabSource.prefabName.empty())
        return;
    StopMovement();
    // The view's present size decides how many cells it takes.
    EnsureLayoutHasRebuilt();
    UpdateBounds();
    if (reverseDirection)
        offset = totalCount - offset;
    // A finite list starts within itself, so a smaller count never leaves the view empty.
    if (EndsAtCount())
        offset = std::clamp(offset, 0, std::max(0, reverseDirection ? totalCount : totalCount - 1));
    itemGlobalIndexClosest = itemGlobalIndexTarget = itemGlobalIndexStart = itemGlobalIndexEnd = offset;
    const int perLine = ContentConstraintCount();
    // Lines begin at multiples of the cells per line. With 3 a line, an offset of 4 would make
    // entry 4 the first cell of its line.
    if (offset % perLine != 0)
        host::Log::Warning("Grid will become strange since we can't fill items in the first line");
    // The old cells leave before any are made, because NewItemAtEnd works out how full the last
    // line is from the child count.
    HandBackAll();

    const float viewLength = ViewLength();
    float filled = 0;
    while (filled < viewLength) {
        const float size = reverseDirection ? NewItemAtStart() : NewItemAtEnd();
        if (size <= 0)
            break;
        filled += size;
    }
    float before = 0, after = 0;
    // Lines beyond the view are made ahead so that a short move already finds cells there. Only a
    // wrapping list also gets them before the offset.
    if (totalCount >= 2 || totalCount < 0) {
        while (filled - viewLength < extraSpaceThreshold) {
            const float size = NewItemAtEnd();
            if (size <= 0)
                break;
            filled += size;
            after += size;
        }
        if (wrapMode)
            while (before < extraSpaceThreshold) {
                const float size = NewItemAtStart();
                if (size <= 0)
                    break;
                before += size;
            }
    }
    // Cell `offset` at the origin: the cells made before it lie before the leading edge. Reversed, the content
    // sits on the trailing edge and the cells made after the view lie beyond it.
    host::Vector2 p = c->AnchoredPosition();
    const int axis = directionSign == 1 ? 0 : 1;
    // Sets the scroll axis outright, replacing the shifts that the added lines made on the way.
    // With 300 of cells before the offset, the value is that of GetVector(-300); the other axis is
    // left alone.
    host::vec::SetAxis(p, axis, host::vec::Axis(reverseDirection ? GetVector(after) : GetVector(-before), axis));
    c->SetAnchoredPosition(p);
    RebuildContent();
    StopMovement();
    UpdateClosest();
}

void RondelScrollRect::RefreshCells() {
    auto* c = content.Get();
    if (!c || !IsActiveAndEnabled())
        return;
    // The end is counted up again from the start. With a start of 2, five children and a count of
    // 4, cells 2 and 3 are filled, three go back and the end becomes 4.
    itemGlobalIndexEnd = itemGlobalIndexStart;
    const auto children = c->GetObject().Children();
    for (auto* child : children) {
        // An endless or wrapping list fills every cell; a finite one hands back the cells beyond its count.
        if (totalCount < 0 || wrapMode || itemGlobalIndexEnd < totalCount) {
            dataSource->ProvideData(*child, IndexToLimitedIndex(itemGlobalIndexEnd), OwnSize());
            ++itemGlobalIndexEnd;
        } else {
            HandBack(*child);
        }
    }
    if (c->GetObject().ChildCount() == 0)
        return;
    RebuildContent();
    StopMovement();
    // Changed cell sizes may have moved the target, so the content is put back on it; a target
    // outside the window is replaced by the nearest cell in it.
    MoveContent(-OffsetToCell(itemGlobalIndexTarget, false));
    UpdateWindow();
    UpdateClosest();
}

float RondelScrollRect::OffsetToCell(int globalIndex, bool beyondWindow) {
    auto* c = content.Get();
    if (!c || c->GetObject().ChildCount() == 0)
        return 0;
    const int last = static_cast<int>(c->GetObject().ChildCount()) - 1;
    // Limits the child to the window, so a target outside it is measured from the first or last
    // cell.
    const int i = std::clamp(globalIndex - itemGlobalIndexStart, 0, last);
    auto* rect = c->GetObject().Child(static_cast<size_t>(i))->GetComponent<host::RectTransform>();
    if (!rect)
        return 0;
    const host::Rect cell = BoundsInView(*rect);
    const host::Rect view = ViewBounds();
    const float offset = reverseDirection ? Trail(cell) - Trail(view) : Lead(cell) - Lead(view);
    // A cell beyond the window lies that many lines further on: the content keeps moving toward it, and
    // the window grows into it on the way.
    if (!beyondWindow)
        return offset;
    // With one cell a line of size 100, a window ending with cell 14 at offset 400 and a target of
    // 17, three lines are added and the result is 700. A target before the window gives a negative
    // number of lines.
    const int linesBeyond = (globalIndex - (itemGlobalIndexStart + i)) / ContentConstraintCount();
    return offset + static_cast<float>(linesBeyond) * GetSize(*rect);
}

// --- Scrolling to a cell -------------------------------------------------------------------------------------

void RondelScrollRect::SrollToCell(int index, float speed) {
    if (EndsAtCount() && (index < 0 || index >= totalCount)) {
        host::Log::Warning("invalid index " + std::to_string(index));
        return;
    }
    // Written as a negated comparison so that NaN is refused too.
    if (!(speed > 0) || !std::isfinite(speed)) {
        host::Log::Warning("invalid speed " + Number(speed));
        return;
    }
    // This also stops the auto-advance and any earlier scroll. Stopped tasks do not reach their
    // final lines, so both flags are cleared by hand.
    StopAllTasks();
    autoAdvanceRunning_ = false;
    scrollingToCell_ = false;
    if (!GetObject().ActiveInHierarchy())
        return;
    // Set before the task starts, to keep the snap from pulling toward the old target while the
    // scroll moves the content.
    scrollingToCell_ = true;
    StartTask(ScrollToCellTask(index, speed));
}

host::FrameTask RondelScrollRect::ScrollToCellTask(int index, float speed) {
    while (true) {
        co_await host::NextFrameWait{};
        // A drag takes over; an emptied view has nothing to scroll to.
        if (IsDragging() || !content || content->GetObject().ChildCount() == 0)
            break;
        const float step = static_cast<float>(host::Clock::DeltaTime()) * speed;
        UpdateBounds();
        float move = 0;
        bool arrived = false;
        // Outside the window only the direction is known. Each step moves the content, which lets
        // the window grow until the index is inside and its distance can be measured.
        if (index < itemGlobalIndexStart) {
            move = -step;
        } else if (index >= itemGlobalIndexEnd) {
            move = step;
        } else {
            const float offset = OffsetToCell(index, false);
            // Within one step of the goal the exact remainder is taken, so the content does not
            // swing past it. At speed 1000 and a frame of 0.02 seconds, a step is 20.
            if (std::abs(offset) <= step) {
                move = offset;
                arrived = true;
            } else {
                move = static_cast<float>(Sign(offset)) * step;
            }
        }
        // The end of a finite list cannot come further than the view's end.
        if (move > 0 && EndsAtCount() && itemGlobalIndexEnd >= totalCount &&
            Trail(ContentBounds()) - move <= Trail(ViewBounds())) {
            move = std::max(0.0f, Trail(ContentBounds()) - Trail(ViewBounds()));
            arrived = true;
        }
        // Content moving toward later cells means the cells move back: the content goes the other way.
        if (auto* c = content.Get(); c && move != 0)
            SetContentAnchoredPosition(c->AnchoredPosition() - GetVector(move));
        if (arrived)
            break;
    }
    StopMovement();
    // The snap takes over from here, so its target must be the reached cell or it would pull the
    // content back. After a drag took over, the target is left to the swipe rule.
    if (!IsDragging() && m_SnapToContent)
        itemGlobalIndexTarget = index;
    scrollingToCell_ = false;
}

// --- Dragging and the swipe rule --------------------------------------------------------------------------

void RondelScrollRect::OnInitializePotentialDrag(host::PointerEventData& data) {
    ScrollRect::OnInitializePotentialDrag(data);
}

void RondelScrollRect::OnBeginDrag(host::PointerEventData& data) {
    // Comes before the checks, so even a drag that is then refused switches auto-advance off. It
    // stays off until SetAutoSwipe(true), which ClearCells calls.
    m_AutoSwipe = false;
    SetVelocity({});
    dragStarted_ = false;
    if (FewerThanTwoCells() || data.button != 0 || !IsActiveAndEnabled())
        return;
    StopAutoAdvance();
    UpdateBounds();
    if (!PointerInView(data, dragStartPointer_))
        return;
    ScrollRect::OnBeginDrag(data);
    // Only a drag the base class accepted can count as a swipe when it ends.
    dragStarted_ = IsDragging();
    dragStartTime = host::Clock::TimeSinceLevelLoad();
}

void RondelScrollRect::OnDrag(host::PointerEventData& data) {
    if (FewerThanTwoCells() || data.button != 0)
        return;
    ScrollRect::OnDrag(data);
}

void RondelScrollRect::OnEndDrag(host::PointerEventData& data) {
    if (data.button != 0)
        return;
    const bool started = dragStarted_;
    dragStarted_ = false;
    // A drag that began ends, even when the count fell below two meanwhile.
    ScrollRect::OnEndDrag(data);
    host::Vector2 pointer;
    if (FewerThanTwoCells() || !started || !PointerInView(data, pointer))
        return;
    const host::Vector2 size = ViewBounds().size();
    host::Vector2 d = pointer - dragStartPointer_;
    // The way is measured as a share of the view: 240 to the left in a view 400 wide is -0.6. A
    // view without length gives 0 instead of a division by zero.
    d.x = size.x > 0 ? d.x / size.x : 0;
    d.y = size.y > 0 ? d.y / size.y : 0;
    const float along = GetDimension(d);
    const float seconds = static_cast<float>(host::Clock::TimeSinceLevelLoad() - dragStartTime);
    const float speed = std::abs(GetDimension(Velocity()));
    // One reason is enough: a short time, a long way or a high speed. When none holds, the target
    // stays and the snap brings the content back to it.
    const bool swipe =
        seconds < dragTimeThreshold || std::abs(along) > dragDistanceThreshold || speed > velocityThreshold;
    if (!swipe)
        return;
    // A drag toward the earlier cells (to the left, or up) brings the later ones.
    itemGlobalIndexTarget -= Sign(along);
    if (EndsAtCount())
        itemGlobalIndexTarget = std::clamp(itemGlobalIndexTarget, 0, std::max(0, totalCount - 1));
}

void RondelScrollRect::CancelDrag() {
    dragStarted_ = false;
    host::PointerEventData end;
    // Calls the base class directly, since this class's own OnEndDrag could count the short drag
    // as a swipe.
    ScrollRect::OnEndDrag(end);
    StopMovement();
}

// --- The late step: snap, dots --------------------------------------------------------------------------------

void RondelScrollRect::SnapStep(float dt) {
    // Relies on LateUpdate having checked that there is content with at least one cell.
    auto* c = content.Get();
    const float offset = OffsetToCell(itemGlobalIndexTarget, true);
    // Close to the goal, easing would take ever smaller steps, so the rest is covered in one move.
    // A remainder below kNoMove is left, as the setter would ignore it anyway.
    if (std::abs(offset) <= kSnapRest) {
        SetVelocity({});
        if (std::abs(offset) >= kNoMove)
            SetContentAnchoredPosition(c->AnchoredPosition() - GetVector(offset));
        return;
    }
    const host::Vector2 from = c->AnchoredPosition();
    const host::Vector2 to = from - GetVector(offset);
    host::Vector2 velocity = Velocity();
    host::Vector2 next = from;
    for (int axis = 0; axis < 2; ++axis) {
        if (!(axis == 0 ? horizontal : vertical))
            continue;
        float v = host::vec::Axis(velocity, axis);
        host::vec::SetAxis(next, axis,
                           host::SmoothDamp(host::vec::Axis(from, axis), host::vec::Axis(to, axis), v, elasticity,
                                            std::numeric_limits<float>::infinity(), dt));
        host::vec::SetAxis(velocity, axis, v);
    }
    // The velocity is kept for the next frame, which continues from it. It is set before the move
    // because the delete steps read it to tell whether the view is moving.
    SetVelocity(velocity);
    SetContentAnchoredPosition(next);
}

void RondelScrollRect::LateUpdate() {
    auto* c = content.Get();
    if (!c || c->GetObject().ChildCount() == 0)
        return;
    // A snapping view at rest from dragging does the late work itself, on unscaled time; in every
    // other case the base class does it.
    if (m_SnapToContent && !IsDragging()) {
        EnsureLayoutHasRebuilt();
        UpdateBounds();
        const float dt = static_cast<float>(host::Clock::UnscaledDeltaTime());
        // SnapStep stays out while a scroll task moves the content.
        if (!scrollingToCell_ && dt > 0)
            SnapStep(dt);
        if (!(c->AnchoredPosition() == lastPosition_) || !(ViewBounds() == lastViewBounds_) ||
            !(ContentBounds() == lastContentBounds_)) {
            UpdateScrollbars({});
            onValueChanged.Raise(NormalizedPosition());
            UpdatePrevData();
        }
    } else {
        ScrollRect::LateUpdate();
    }
    // Must follow the comparison above, since it overwrites the remembered position and bounds
    // that are compared there.
    NotifyIfChanged();
}

void RondelScrollRect::NotifyIfChanged() {
    auto* c = content.Get();
    if (c->AnchoredPosition() == lastPosition_ && ViewBounds() == lastViewBounds_ &&
        ContentBounds() == lastContentBounds_)
        return;
    lastPosition_ = c->AnchoredPosition();
    lastViewBounds_ = ViewBounds();
    lastContentBounds_ = ContentBounds();
    UpdateDots();
}

void RondelScrollRect::UpdateDots() {
    auto* dots = m_HorizontalDotIndicator.Get();
    if (!dots)
        return;
    // Only changes reach the row, so a moving view does not rebuild it every frame.
    const int size = totalCount < 2 ? 0 : totalCount;
    if (dots != dotsTold_.Get() || size != dotsSize_) {
        dots->SetIndicatorSize(totalCount);
        dotsSize_ = size;
        // No real index is -1, so the active dot is sent again after a new size.
        dotsIndex_ = -1;
        dotsTold_ = host::Ref<Carousels::PageDotIndicator>(dots);
    }
    // No index without cells to count.
    if (totalCount <= 0)
        return;
    // The closest index is global and may lie outside the list: with 5 entries, -1 lights dot 4
    // and 7 lights dot 2.
    int index = itemGlobalIndexClosest % totalCount;
    if (index < 0)
        index += totalCount;
    if (index != dotsIndex_) {
        dots->SetIndicatorActive(index);
        dotsIndex_ = index;
    }
}

Carousels::PageDotIndicator* RondelScrollRect::HorizontalDotIndicator() const {
    return m_HorizontalDotIndicator.Get();
}

void RondelScrollRect::SetHorizontalDotIndicator(Carousels::PageDotIndicator* dots) {
    // Nothing is sent yet; the next UpdateDots sees a different row and gives it size and active
    // dot.
    m_HorizontalDotIndicator = host::Ref<Carousels::PageDotIndicator>(dots);
}

// --- Auto-advance --------------------------------------------------------------------------------------------

void RondelScrollRect::SetAutoSwipe(bool value) {
    m_AutoSwipe = value;
    if (value)
        StartAutoAdvance();
    else
        StopAutoAdvance();
}

void RondelScrollRect::StartAutoAdvance() {
    // The running flag prevents a second task, which would advance the view twice per wait.
    if (autoAdvanceRunning_ || !m_AutoSwipe || !(autoScrollTime > 0) || !IsActiveAndEnabled())
        return;
    autoAdvanceRunning_ = true;
    autoAdvanceTask_ = StartTask(AutoAdvance());
}

void RondelScrollRect::StopAutoAdvance() {
    if (!autoAdvanceRunning_)
        return;
    autoAdvanceRunning_ = false;
    StopTask(autoAdvanceTask_);
}

host::FrameTask RondelScrollRect::AutoAdvance() {
    // Read once, so a changed autoScrollTime counts only from the next start.
    const double wait = autoScrollTime;
    while (m_AutoSwipe) {
        co_await host::WaitSeconds{wait};
        // Checked again because the setting may have changed during the wait.
        if (!m_AutoSwipe)
            break;
        SimulateSwipe();
    }
    autoAdvanceRunning_ = false;
}

void RondelScrollRect::SimulateSwipe() {
    if (FewerThanTwoCells())
        return;
    // A finite list stops at its last cell (the window may end right after the target).
    if (!EndsAtCount() || itemGlobalIndexTarget < totalCount - 1)
        ++itemGlobalIndexTarget;
}

} // namespace Orlind::App::Scrolling
