/*
 * Splits a column of children into pages by adding up their preferred heights. The vertical layout
 * pass fills `pages`, and page turning and GetActiveInstanceIds work from that list and
 * `selectedPage`, so there is no page to turn to before the first pass. Turning a page moves the
 * group's own anchors and leaves the children alone.
 */
#include "engine/ui/PagedLayoutGroup.hpp"

#include "engine/ui/CustomLayoutElement.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "ui/RectTransform.hpp"
#include "ui/UiNumbers.hpp"
#include "ui/layout/LayoutUtility.hpp"

namespace Wendle::Engine {

HOST_REGISTER_COMPONENT(PagedLayoutGroup, "Wendle.Engine.PagedLayoutGroup");

void PagedLayoutGroup::Fields(host::FieldVisitor& v) {
    LayoutGroup::Fields(v);
    v.Field("spacing", spacing);
    v.Field("selectedPage", selectedPage);
    v.Field("previousButton", previousButton);
    v.Field("nextButton", nextButton);
}

void PagedLayoutGroup::Awake() {
    CheckPadding();
    host::ui::CheckField(spacing, 0, "PagedLayoutGroup on '" + GetObject().Name() + "'", "spacing");
}

void PagedLayoutGroup::Start() {
    // A page number loaded through Fields is discarded here.
    selectedPage = 0;
    for (auto* button : {previousButton.Get(), nextButton.Get()})
        if (button)
            button->SetActive(true);
}

void PagedLayoutGroup::CalculateLayoutInputVertical() {
    BuildPages();
}

void PagedLayoutGroup::BuildPages() {
    const float height = OwnRect().Size().y;
    // The group reports its present height for the vertical sizes, so more content does not ask
    // for a taller group.
    SetLayoutInputForAxis(height, height, height, 1);
    const float top = static_cast<float>(padding_.top), bottom = static_cast<float>(padding_.bottom);
    pages.clear();
    // One page exists even without children.
    pages.push_back(Page{0, {}, 0});
    float y = top, sum = 0;
    // The sum carries a spacing after the last element: heights 100 and 50 with spacing 10 add up
    // to 170 and close at 160.
    auto close = [&] { pages.back().contentHeight = sum - spacing; };
    for (host::SceneObject* child : GetObject().Children()) {
        if (!child->IsAlive())
            continue;
        auto* rect = child->GetComponent<host::RectTransform>();
        if (!rect)
            continue;
        const float h = host::LayoutUtility::GetPreferredHeight(*rect);
        // `y` runs down the whole column and does not restart on a page. With height 400, padding
        // 20 and spacing 10, a first child of 200 moves it from 20 to 230; a second would end at
        // 430, past 380, so it opens page 1 at 420.
        const float pageCount = static_cast<float>(pages.size());
        const bool forced = child->GetComponent<ForcePageBreak>() != nullptr;
        // A child taller than a page goes on the page it starts; only a break opens a page with nothing on it.
        const bool overflows = height * pageCount - bottom < y + h && !pages.back().elements.empty();
        if (overflows || forced) {
            close();
            pages.push_back(Page{static_cast<int>(pages.size()), {}, 0});
            sum = 0;
            y = height * static_cast<float>(pages.size() - 1) + top;
        }
        pages.back().elements.push_back({host::Ref<host::RectTransform>(rect), h});
        sum += h + spacing;
        y += h + spacing;
    }
    close();
}

void PagedLayoutGroup::NextPage() {
    if (selectedPage < PageCount() - 1) {
        ++selectedPage;
        ShowPage();
    }
}

void PagedLayoutGroup::PreviousPage() {
    if (selectedPage > 0) {
        --selectedPage;
        ShowPage();
    }
}

void PagedLayoutGroup::ShowPage() {
    auto& own = OwnRect();
    const float page = static_cast<float>(selectedPage);
    // Anchors count in heights of the parent: page 2 gets 2 and 3, which puts the group two
    // windows up.
    own.SetAnchorMin({own.AnchorMin().x, page});
    own.SetAnchorMax({own.AnchorMax().x, page + 1});
}

void PagedLayoutGroup::GetActiveInstanceIds(std::vector<host::Handle>& list) const {
    // The selection can lie outside the list before the first pass, or after a rebuild that gives
    // fewer pages.
    if (selectedPage < 0 || selectedPage >= PageCount())
        return;
    for (const auto& e : pages[static_cast<size_t>(selectedPage)].elements)
        if (auto* r = e.rectTransform.Get())
            list.push_back(r->GetObject().GetHandle());
}

} // namespace Wendle::Engine
