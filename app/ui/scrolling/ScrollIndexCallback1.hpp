#pragma once
#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"

namespace host {
class Graphic;
class RichTextLabel;
} // namespace host

namespace Orlind::App::Scrolling {

// A sample cell: shows "Cell " and its index, and tints its picture along a rainbow, one turn every 50 cells.
class ScrollIndexCallback1 : public host::Component, public IRondelScrollCell {
public:
    host::Ref<host::Graphic> image;
    host::Ref<host::RichTextLabel> text;

    void Fields(host::FieldVisitor& v) override;
    void ScrollCellIndex(int index) override;
};

} // namespace Orlind::App::Scrolling
