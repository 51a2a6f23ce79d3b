#pragma once
#include <vector>

#include "objects/Object.hpp"
#include "objects/Ref.hpp"
#include "ui/layout/LayoutGroup.hpp"

namespace host {
class RectTransform;
class SceneObject;
} // namespace host

namespace Wendle::Engine {

// A column of children split into pages of the group's own height, one page shown at a time in its window
// (the parent), with buttons to the previous and next page. Each vertical layout pass rebuilds the pages: a
// child that does not fit below the ones before it, or that carries a ForcePageBreak, starts a new page. The
// children keep the places stored with the scene; showing page i moves the group up by i window heights.
class PagedLayoutGroup : public host::LayoutGroup {
public:
    struct Element {
        host::Ref<host::RectTransform> rectTransform;
        float preferredHeight = 0;
    };
    struct Page {
        int pageNumber = 0;
        std::vector<Element> elements;
        float contentHeight = 0;
    };
    // Space kept free inside a page's edges, for drawing page outlines.
    struct RectOffsetFloat {
        float top = 0, bottom = 0, left = 0, right = 0;
        float Vertical() const { return top + bottom; }
        float Horizontal() const { return left + right; }
    };

    float spacing = 0;
    int selectedPage = 0;
    host::Ref<host::SceneObject> previousButton;
    host::Ref<host::SceneObject> nextButton;
    std::vector<Page> pages;

    void Fields(host::FieldVisitor& v) override;

    void CalculateLayoutInputVertical() override;
    void SetLayoutHorizontal() override {}
    void SetLayoutVertical() override {}

    void NextPage();
    void PreviousPage();
    int CurrentPage() const { return selectedPage + 1; }
    int PageCount() const { return static_cast<int>(pages.size()); }
    // Appends the handles of the objects of the elements on the selected page.
    void GetActiveInstanceIds(std::vector<host::Handle>& list) const;
    // Splits the children into pages now, as the vertical layout pass does.
    void BuildPages();

protected:
    void Awake() override;
    void Start() override;

private:
    void ShowPage();
};

} // namespace Wendle::Engine
