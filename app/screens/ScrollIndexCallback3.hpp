#pragma once
#include <cstdint>
#include <optional>

#include "app/catalogue/records/ContentDataReference.hpp"
#include "app/ui/scrolling/IRondelScrollCell.hpp"
#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "registry/FieldVisitor.hpp"
#include "tasks/Task.hpp"

namespace host {
class AspectRatioFitter;
class RawImage;
class RichTextLabel;
} // namespace host

namespace Orlind::App::Screens {

// A cell of the details screen's screenshot carousel: the selected title's screenshot for its index (the
// screenshots repeat as the index grows), at the picture's aspect ratio, and the size of the carousel.
class ScrollIndexCallback3 : public host::Component, public Scrolling::IRondelScrollCell {
public:
    host::Ref<host::RawImage> screenshotImage;
    // Shows the cell's index when set.
    host::Ref<host::RichTextLabel> text;

    void Fields(host::FieldVisitor& v) override;
    void ScrollCellIndex(int idx) override;
    void ScrollCellSize(host::Vector2 size) override;

    // The screenshot of `count` for a cell index, any index (negative ones of an endless list too).
    static int ScreenshotIndex(int idx, int count) { return ((idx % count) + count) % count; }

protected:
    void Awake() override;

private:
    host::Task<void> SetScreenShotImage(std::optional<Backend::ContentDataReference> reference);

    host::Ref<host::AspectRatioFitter> screenshotImageAspectRatioFitter_;
    // A picture asked for an earlier index of this recycled cell is dropped when it arrives.
    uint64_t generation_ = 0;
};

} // namespace Orlind::App::Screens
