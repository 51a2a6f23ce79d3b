#pragma once

namespace host {

// What a layout element reports to the group that arranges it. The input pass runs for every element
// before it is asked, children before their parents; a negative value means "no opinion".
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() = 0;
    virtual void CalculateLayoutInputVertical() = 0;
    virtual float MinWidth() const = 0;
    virtual float PreferredWidth() const = 0;
    virtual float FlexibleWidth() const = 0;
    virtual float MinHeight() const = 0;
    virtual float PreferredHeight() const = 0;
    virtual float FlexibleHeight() const = 0;
    // Among the elements on one object, the highest priority with an opinion wins.
    virtual int LayoutPriority() const = 0;
};

// Sets rects: the horizontal pass runs for the whole tree before the vertical one, parents first.
class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
};

// A controller that arranges its children; a mark below it rebuilds from the topmost group upwards.
class ILayoutGroup : public ILayoutController {};

// A controller of its own rect only; it runs before the other controllers on the same object.
class ILayoutSelfController : public ILayoutController {};

// An element that asks its parent's group to leave it out.
class ILayoutIgnorer {
public:
    virtual ~ILayoutIgnorer() = default;
    virtual bool IgnoreLayout() const = 0;
};

} // namespace host
