#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "app/ui/scrolling/RondelScrollDataSource.hpp"
#include "app/ui/scrolling/RondelScrollPrefabSource.hpp"
#include "app/ui/scrolling/RondelScrollSendIndexSource.hpp"
#include "math/Rect.hpp"
#include "objects/Ref.hpp"
#include "tasks/FrameTask.hpp"
#include "ui/widgets/ScrollRect.hpp"
#include "json/Json.hpp"

namespace host {
class GridLayoutGroup;
class RectTransform;
class SceneObject;
} // namespace host

namespace Orlind::App::Carousels {
class PageDotIndicator;
}

namespace Orlind::App::Scrolling {

// A scroll view over a long or endless list whose content holds only the cells near the view: the cells of
// the global indices [itemGlobalIndexStart, itemGlobalIndexEnd) are children of the content, taken from
// `prefabSource` when the window grows and handed back when it shrinks, and filled by the data source with
// their data index (IndexToLimitedIndex). On top: snapping the target cell to the view's leading edge (left,
// or top for the vertical variant), a swipe that moves the target by one cell, auto-advance every
// `autoScrollTime` seconds until the first drag, endless wrap of the indices, and a page-dot row that follows
// the cell closest to the leading edge. Everything else is the host's scroll view.
//
// The content is expected to sit on the view's leading edge at position 0 along the scroll axis (anchors and
// pivot on that edge) with a horizontal (vertical) layout group, or a grid of fixed rows (columns) filled
// line by line across the scroll axis, and a size fitter; a cell's length is its preferred size plus the
// spacing, or the grid's cell size plus spacing.
class RondelScrollRect : public host::ScrollRect {
public:
    // Extra length of cells made beyond the view when filling.
    static constexpr float extraSpaceThreshold = 20;
    // Most cells a line of a grid makes; a larger scene count would make them all at once.
    static constexpr int MaxCellsPerLine = 256;

    RondelScrollPrefabSource prefabSource;
    // Negative: an endless list.
    int totalCount = 0;
    bool wrapMode = false;
    bool m_SnapToContent = false;
    int itemGlobalIndexClosest = 0;
    int itemGlobalIndexTarget = 0;
    int itemGlobalIndexStart = 0;
    int itemGlobalIndexEnd = 0;
    // How far cells may lie beyond the view before they go back; grows to 1.5 x the largest line added.
    float threshold = 0;
    bool reverseDirection = false;
    float autoScrollTime = 4;
    float dragTimeThreshold = 0.25f;
    // A share of the view's size.
    float dragDistanceThreshold = 0.5f;
    float velocityThreshold = 800;
    host::Ref<Carousels::PageDotIndicator> m_HorizontalDotIndicator;

    void Fields(host::FieldVisitor& v) override;

    // Empties the view: window and target 0, no cells, the send-index data source, auto-advance armed again.
    void ClearCells();
    // A new count; the view is filled again around the present target.
    void SetCount(int newCount);
    // Hands every cell back and fills the view with the cell `offset` at the leading edge.
    void RefillCells(int offset = 0);
    // Fills the present cells again (after a size change) and puts the target cell at the leading edge.
    void RefreshCells();
    // Glides the content at `speed` units per second until cell `index` sits at the leading edge (or a drag
    // begins); with snapping it becomes the target. "invalid index {0}" / "invalid speed {0}" otherwise.
    void SrollToCell(int index, float speed);
    // An array installs the array data source over it; none restores the send-index one.
    void SetObjectsToFill(std::optional<std::vector<host::Json>> entries);

    bool AutoSwipe() const { return m_AutoSwipe; }
    // Switching it on while the view runs starts the auto-advance (when `autoScrollTime` > 0).
    void SetAutoSwipe(bool value);
    Carousels::PageDotIndicator* HorizontalDotIndicator() const;
    void SetHorizontalDotIndicator(Carousels::PageDotIndicator* dots);

    int IndexToLimitedIndex(int index) const;
    int DirectionSign() const { return directionSign; }
    int TotalCount() const { return totalCount; }
    const RondelScrollDataSource& DataSource() const { return *dataSource; }
    // The cell of global index `index` while it is in the window, else null.
    host::SceneObject* CellAt(int index) const;

    void OnInitializePotentialDrag(host::PointerEventData& data) override;
    void OnBeginDrag(host::PointerEventData& data) override;
    void OnDrag(host::PointerEventData& data) override;
    void OnEndDrag(host::PointerEventData& data) override;

protected:
    // A cell's length along the scroll axis, spacing included.
    virtual float GetSize(host::RectTransform& cell) = 0;
    // A vector's component along the scroll axis, positive toward later cells.
    virtual float GetDimension(host::Vector2 vector) const = 0;
    // The vector of that length along the scroll axis toward later cells.
    virtual host::Vector2 GetVector(float value) const = 0;
    // Adds and removes lines of cells at both ends so that the cells cover the view; true when any changed.
    virtual bool UpdateItems(const host::Rect& viewBounds, const host::Rect& contentBounds);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void SetContentAnchoredPosition(host::Vector2 position) override;

    // Ends a running drag without the swipe rule; the snap settles on the present target.
    void CancelDrag();
    // Spacing along the scroll axis, read from the content's layout group the first time it is needed.
    float ContentSpacing();
    host::GridLayoutGroup* ContentGrid();
    // Cells per line: the grid's constraint count, 1 without a grid.
    int ContentConstraintCount();

    int directionSign = 1;

private:
    float Lead(const host::Rect& r) const;
    float Trail(const host::Rect& r) const;
    host::Rect BoundsInView(const host::RectTransform& rect) const;
    host::Vector2 OwnSize() const;
    float ViewLength() const;
    bool FewerThanTwoCells() const { return totalCount >= 0 && totalCount < 2; }
    bool EndsAtCount() const { return !wrapMode && totalCount >= 0; }

    host::RectTransform* InstantiateNextItem(int globalIndex, bool atStart);
    void HandBack(host::SceneObject& cell);
    void HandBackAll();
    float NewItemAtEnd();
    float NewItemAtStart();
    float DeleteItemAtEnd();
    float DeleteItemAtStart();
    // Moves the content by `value` toward later cells, keeping a running drag in step.
    void MoveContent(float value);
    void RebuildContent();
    void UpdateWindow();
    void UpdateClosest();
    // How far the content must move toward later cells to bring cell `globalIndex` to the leading edge; 0
    // without cells. A cell outside the window counts as the nearest cell of the window, or, with
    // `beyondWindow`, as that cell moved on by the lines between them.
    float OffsetToCell(int globalIndex, bool beyondWindow);
    void SnapStep(float dt);
    void UpdateDots();
    void NotifyIfChanged();
    void StartAutoAdvance();
    void StopAutoAdvance();
    void SimulateSwipe();
    host::FrameTask AutoAdvance();
    host::FrameTask ScrollToCellTask(int index, float speed);

    std::shared_ptr<RondelScrollDataSource> dataSource = RondelScrollSendIndexSource::Instance();
    std::optional<float> contentSpacing_;
    bool contentLayoutRead_ = false;
    host::Ref<host::GridLayoutGroup> grid_;
    bool m_AutoSwipe = true;
    host::FrameTaskId autoAdvanceTask_{};
    bool autoAdvanceRunning_ = false;
    bool scrollingToCell_ = false;
    bool dragStarted_ = false;
    double dragStartTime = 0;
    host::Vector2 dragStartPointer_{};
    host::Vector2 lastPosition_{};
    host::Rect lastViewBounds_{}, lastContentBounds_{};
    // What the dot row was last told.
    host::Ref<Carousels::PageDotIndicator> dotsTold_;
    int dotsSize_ = -1;
    int dotsIndex_ = -1;
};

} // namespace Orlind::App::Scrolling
