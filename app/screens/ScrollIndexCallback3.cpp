/*
 * Fills one recycled carousel cell with its number, a screenshot and a size. ScrollCellIndex picks
 * a reference from the session's selected title and hands it to SetScreenShotImage, which may
 * finish loading after the cell has moved to another index. The generation counter ties each load
 * to its request, so the latest request decides what is shown.
 */
#include "app/screens/ScrollIndexCallback3.hpp"

#include <string>

#include "app/catalogue/cataloguesession/Session.hpp"
#include "app/content/TextureCache.hpp"
#include "objects/SceneObject.hpp"
#include "registry/ComponentRegistry.hpp"
#include "textures/Texture2D.hpp"
#include "ui/layout/AspectRatioFitter.hpp"
#include "ui/layout/LayoutElement.hpp"
#include "ui/widgets/RawImage.hpp"
#include "ui/widgets/RichTextLabel.hpp"

namespace Orlind::App::Screens {

HOST_REGISTER_COMPONENT(ScrollIndexCallback3, "ScrollIndexCallback3");

void ScrollIndexCallback3::Fields(host::FieldVisitor& v) {
    v.Field("screenshotImage", screenshotImage);
    v.Field("text", text);
}

void ScrollIndexCallback3::Awake() {
    if (auto* image = screenshotImage.Get())
        screenshotImageAspectRatioFitter_ =
            host::Ref<host::AspectRatioFitter>(image->GetObject().GetComponent<host::AspectRatioFitter>());
}

void ScrollIndexCallback3::ScrollCellIndex(int idx) {
    if (auto* label = text.Get())
        label->SetText(std::to_string(idx));
    if (!screenshotImage)
        return;
    auto title = Session::SelectedTitle();
    if (title && !title->Screenshots.empty()) {
        // With 5 screenshots, cell 7 shows number 2 and cell -1 shows number 4. The emptiness test
        // above keeps count from being zero, which the modulo could not take.
        const int count = static_cast<int>(title->Screenshots.size());
        (void)SetScreenShotImage(title->Screenshots[static_cast<size_t>(ScreenshotIndex(idx, count))]);
    } else {
        (void)SetScreenShotImage(std::nullopt);
    }
}

host::Task<void> ScrollIndexCallback3::SetScreenShotImage(std::optional<Backend::ContentDataReference> reference) {
    // Counted up before the null check, so that clearing the cell also outdates loads still under
    // way.
    const uint64_t generation = ++generation_;
    host::Ref<ScrollIndexCallback3> self(this);
    if (!reference) {
        if (auto* image = screenshotImage.Get())
            image->SetColor({0, 0, 0, 0});
        co_return;
    }
    auto texture = co_await Caching::TextureCache::ReadFromCacheOrDownloadAsync(*reference);
    // The cell may be gone or reassigned after the wait, so members are reached only through the
    // re-read reference; load 3 gives up once the counter stands at 4.
    auto* cell = self.Get();
    if (!cell || cell->generation_ != generation)
        co_return;
    auto* image = cell->screenshotImage.Get();
    if (!image)
        co_return;
    if (!texture) {
        // No picture: the cell stays empty rather than showing another screenshot.
        image->SetColor({0, 0, 0, 0});
        co_return;
    }
    image->SetTexture(texture);
    image->SetColor({1, 1, 1, 1});
    // A zero height is left out because the ratio divides by it.
    if (auto* fitter = cell->screenshotImageAspectRatioFitter_.Get(); fitter && texture->Height() > 0)
        fitter->SetAspectRatio(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()));
}

void ScrollIndexCallback3::ScrollCellSize(host::Vector2 size) {
    if (auto* element = GetComponent<host::LayoutElement>()) {
        element->SetPreferredWidth(size.x);
        element->SetPreferredHeight(size.y);
    }
}

} // namespace Orlind::App::Screens
