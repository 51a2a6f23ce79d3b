#pragma once
// Recycling scroll views built in code: a 400 x 300 view in the middle of an 800 x 600 screen, its content on
// the view's leading edge with a layout group and a size fitter, and cells from the packaged test templates
// (tests/fixtures/templates): "RondelTestCell" is a quarter of the view's size, "RondelTestPage" the view's.
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "../../../platform/ui/UiFixture.hpp"
#include "app/ui/pooling/PoolTemplate.hpp"
#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "app/ui/scrolling/ResourceManager.hpp"
#include "app/ui/scrolling/RondelScrollRect.hpp"
#include "app/ui/scrolling/RondelVerticalScrollRect.hpp"
#include "input/PointerEventData.hpp"
#include "objects/Component.hpp"
#include "ui/Canvas.hpp"
#include "ui/layout/ContentSizeFitter.hpp"
#include "ui/layout/GridLayoutGroup.hpp"
#include "ui/layout/HorizontalLayoutGroup.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/layout/VerticalLayoutGroup.hpp"

namespace rondeltest {

// A cell that keeps what it was told and takes `share` of the size it is given as its preferred size.
class RondelRecordingCell : public host::Component, public Orlind::App::Scrolling::IRondelScrollCell {
public:
    float share = 0.25f;
    int index = -1000;
    host::Vector2 size{};
    int fills = 0;
    int returns = 0;

    void Fields(host::FieldVisitor& v) override { v.Field("share", share); }
    void ScrollCellIndex(int i) override {
        index = i;
        ++fills;
    }
    void ScrollCellSize(host::Vector2 s) override {
        size = s;
        if (auto* element = GetComponent<host::LayoutElement>()) {
            element->SetPreferredWidth(s.x * share);
            element->SetPreferredHeight(s.y * share);
        }
    }
    void ScrollCellReturn() override { ++returns; }
};

// A cell of fixed size filled from an array: it keeps the entry it was given.
class RondelContentCell : public host::Component, public Orlind::App::Scrolling::IRondelScrollCellContent {
public:
    host::Json entry;
    void ScrollCellContent(const host::Json& e) override { entry = e; }
};

class RondelTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Orlind::App::Pooling::TemplateResources::SetFolder(std::string(ORLIND_SOURCE_DIR) +
                                                           "/tests/fixtures/templates");
    }

    // The view of type V over cells of `prefab`; `fields` are the view's scene fields. With `grid`, the
    // content of a horizontal view is a grid of those fields instead of a row.
    template <class V>
    V& Make(const std::string& prefab, host::Json fields = host::Json::object(),
            const std::optional<host::Json>& grid = std::nullopt) {
        constexpr bool alongY = std::is_base_of_v<Orlind::App::Scrolling::RondelVerticalScrollRect, V>;
        auto& canvas = MakeRect("Canvas");
        Add<host::Canvas>(canvas);
        viewRect = &MakeRect("Carousel", canvas, {{"sizeDelta", {400, 300}}});
        if (alongY) {
            contentRect =
                &MakeRect("Content", *viewRect, {{"anchorMin", {0, 1}}, {"anchorMax", {1, 1}}, {"pivot", {0.5, 1}}});
            Add<host::VerticalLayoutGroup>(*contentRect,
                                           {{"childForceExpandWidth", false}, {"childForceExpandHeight", false}});
            Add<host::ContentSizeFitter>(*contentRect, {{"verticalFit", "PreferredSize"}});
        } else {
            // A reversed list sits on the view's trailing (right) edge.
            const float edge = fields.value("reverseDirection", false) ? 1.0f : 0.0f;
            contentRect = &MakeRect("Content", *viewRect,
                                    {{"anchorMin", {edge, 0}}, {"anchorMax", {edge, 1}}, {"pivot", {edge, 0.5}}});
            if (grid)
                Add<host::GridLayoutGroup>(*contentRect, *grid);
            else
                Add<host::HorizontalLayoutGroup>(*contentRect,
                                                 {{"childForceExpandWidth", false}, {"childForceExpandHeight", false}});
            Add<host::ContentSizeFitter>(*contentRect, {{"horizontalFit", "PreferredSize"}});
        }
        fields["horizontal"] = !alongY;
        fields["vertical"] = alongY;
        fields["prefabSource"] = {{"prefabName", prefab}, {"poolSize", 4}};
        auto& v = Add<V>(*viewRect, fields);
        v.content = host::Ref<host::RectTransform>(contentRect);
        Build();
        runtime->StepFrames(1);
        view = &v;
        return v;
    }

    std::vector<host::SceneObject*> Cells() const { return contentRect->GetObject().Children(); }
    static RondelRecordingCell* Recorder(host::SceneObject* cell) { return cell->GetComponent<RondelRecordingCell>(); }
    // The data index every cell of the window was last given, in order.
    std::vector<int> Indices() const {
        std::vector<int> out;
        for (auto* cell : Cells())
            out.push_back(Recorder(cell) ? Recorder(cell)->index : -1000);
        return out;
    }
    // How far a cell's trailing edge lies before the view's (horizontal), in canvas units.
    float TrailOf(host::SceneObject* cell) const {
        auto c = cell->GetComponent<host::RectTransform>()->GetWorldCorners();
        auto v = viewRect->GetWorldCorners();
        return v[2].x - c[2].x;
    }
    // How far a cell's leading edge (left, or top) lies past the view's, in canvas units.
    float LeadOf(host::SceneObject* cell) const {
        auto c = cell->GetComponent<host::RectTransform>()->GetWorldCorners();
        auto v = viewRect->GetWorldCorners();
        if (view->DirectionSign() == -1)
            return v[1].y - c[1].y;
        return c[0].x - v[0].x;
    }
    float TargetLead() const {
        auto* cell = view->CellAt(view->itemGlobalIndexTarget);
        return cell ? LeadOf(cell) : 1e9f;
    }
    // The pointer at `offset` canvas units along the scroll axis from the middle of the view.
    host::PointerEventData At(float offset, host::Vector2 delta = {}) const {
        host::PointerEventData data;
        data.position =
            view->DirectionSign() == -1 ? host::Vector2{400, 300 + offset} : host::Vector2{400 + offset, 300};
        data.delta = delta;
        return data;
    }
    // Presses, moves by `travel` along the axis, holds for `seconds` and releases, optionally at `speed`.
    void Drag(float travel, double seconds, std::optional<float> speed = std::nullopt) {
        const host::Vector2 along = view->DirectionSign() == -1 ? host::Vector2{0, 10} : host::Vector2{10, 0};
        auto begin = At(0, along);
        view->OnBeginDrag(begin);
        // The finger moves in steps of at most 25 units, as a frame's worth of a real drag would.
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(travel) / 25)));
        for (int i = 1; i <= steps; ++i) {
            auto step = At(travel * static_cast<float>(i) / static_cast<float>(steps), along);
            view->OnDrag(step);
        }
        auto moved = At(travel, along);
        runtime->StepSeconds(seconds);
        if (speed)
            view->SetVelocity(view->DirectionSign() == -1 ? host::Vector2{0, *speed} : host::Vector2{*speed, 0});
        view->OnEndDrag(moved);
    }

    host::RectTransform* viewRect = nullptr;
    host::RectTransform* contentRect = nullptr;
    Orlind::App::Scrolling::RondelScrollRect* view = nullptr;
};

} // namespace rondeltest
