/*
 * Reads the interface for scripts and taps what it shows. One function given to the runner chooses
 * between a dump of the screen, a check of one label's text and a tap on a title's cover.
 * Rectangles become screen pixels through one shared conversion, then get cut to the viewports of
 * the scroll views around them: the dump carries the cut down from the canvases, the tap climbs up
 * from the cover. Dump and check take label text from the same layout reading, so they agree on
 * it. Only the tap steps the runtime, so a script must wait before reading a change that takes
 * frames.
 */
#include "ScreenScript.hpp"

#include "PathPattern.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ostream>
#include <vector>

#include "app/ui/covers/CoverButton.hpp"
#include "app/ui/screenframework/ScreenBase.hpp"
#include "device/Device.hpp"
#include "objects/SceneObject.hpp"
#include "objects/World.hpp"
#include "render/Camera.hpp"
#include "scenes/SceneManager.hpp"
#include "text/Text.hpp"
#include "ui/Canvas.hpp"
#include "ui/RectTransform.hpp"
#include "ui/RectTransformUtility.hpp"
#include "ui/widgets/Button.hpp"
#include "ui/widgets/RichTextLabel.hpp"
#include "ui/widgets/ScrollRect.hpp"

namespace {

// The lead byte holds the length mark and the top bits, and each following byte holds six more
// bits. U+00E9 takes the second branch: 0xE9 >> 6 is 3, giving 0xC3, and 0xE9 & 0x3F is 0x29,
// giving 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Only the double quote is escaped. A backslash passes through as it is, so the \n that
// LaidOutText writes for a line break reads the same in the dump as in an `expect text` line.
std::string Quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text)
        out += c == '"' ? std::string("\\\"") : std::string(1, c);
    return out + "\"";
}

// Rounds to hundredths, which keeps float noise out of the output: 12.3456 becomes 1234.56, then
// 1235, and is written as 12.35.
std::string Pixels(float v) {
    return host::text::Float(std::round(v * 100) / 100);
}

// x and y are the lower left corner in screen pixels; ScreenBox and Clipped both yield a width and
// height that are not negative.
struct PixelBox {
    float x = 0, y = 0, w = 0, h = 0;
};

// The rectangle's screen pixels through the camera its canvas is shown by.
PixelBox ScreenBox(const host::RectTransform& rect) {
    // The nearest canvas may be nested in another one, so mode and camera are read from its root.
    // Without a canvas, or in another render mode, the camera stays null.
    const host::Canvas* canvas = rect.GetObject().GetComponentInParent<host::Canvas>();
    const host::Camera* camera = nullptr;
    if (canvas && canvas->RootCanvas().renderMode == host::RenderMode::ScreenSpaceCamera)
        camera = canvas->RootCanvas().worldCamera.Get();
    auto corners = rect.GetWorldCorners();
    // Corners 0 and 2 lie on a diagonal. A mirrored rectangle swaps their order, which the min and
    // abs below undo.
    host::Vector2 a = host::RectTransformUtility::WorldToScreenPoint(camera, corners[0]);
    host::Vector2 b = host::RectTransformUtility::WorldToScreenPoint(camera, corners[2]);
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

std::string Text(const PixelBox& box) {
    return Pixels(box.x) + " " + Pixels(box.y) + " " + Pixels(box.w) + " " + Pixels(box.h);
}

std::string ScreenRect(const host::RectTransform& rect) {
    return Text(ScreenBox(rect));
}

// The part of `box` inside `clip`; none when they do not overlap.
std::optional<PixelBox> Clipped(const PixelBox& box, const std::optional<PixelBox>& clip) {
    // An absent clip means no limit, so the box comes back unchanged, even one without any area.
    if (!clip)
        return box;
    const float x0 = std::max(box.x, clip->x), y0 = std::max(box.y, clip->y);
    const float x1 = std::min(box.x + box.w, clip->x + clip->w), y1 = std::min(box.y + box.h, clip->y + clip->h);
    // Boxes that only touch, and boxes without area, count as not shown. A box 90 0 40 20 cut to 0
    // 0 100 100 gives x from 90 to 100 and so 90 0 10 20; at x = 100 it would give none.
    if (x1 <= x0 || y1 <= y0)
        return std::nullopt;
    return PixelBox{x0, y0, x1 - x0, y1 - y0};
}

// A scroll view shows its content only inside its viewport: what lies outside is left out, and what lies
// partly outside is given by its shown part.
void DumpObject(std::ostream& out, host::SceneObject& object, std::optional<PixelBox> clip) {
    // Ends the walk for the whole subtree, since nothing below an inactive object is active in the
    // hierarchy.
    if (!object.ActiveInHierarchy())
        return;
    // An object without a rectangle prints nothing, but its children are still visited with the
    // clip unchanged.
    if (auto* rect = object.GetComponent<host::RectTransform>()) {
        const auto shown = Clipped(ScreenBox(*rect), clip);
        auto* label = object.GetComponent<host::RichTextLabel>();
        // A fully transparent label is left out although it is active. One that is partly cut is
        // listed with its cut box but its whole text.
        if (shown && label && label->IsActiveAndEnabled() && label->GetColor().a > 0) {
            std::string text = LaidOutText(*label);
            if (!text.empty())
                out << "label " << Quoted(object.Path()) << " " << Text(*shown) << " " << Quoted(text) << "\n";
        }
        // A title's cover shows a picture, not a text: the dump names its title.
        auto* cover = object.GetComponent<Orlind::App::Covers::CoverButton>();
        if (cover && cover->IsActiveAndEnabled() && cover->titleData())
            out << "cover " << Quoted(object.Path()) << " " << ScreenRect(*rect) << " "
                << Quoted(cover->titleData()->Id) << "\n";
        auto* button = object.GetComponent<host::Button>();
        if (shown && button && button->IsActiveAndEnabled() && button->IsInteractable())
            out << "button " << Quoted(object.Path()) << " " << Text(*shown) << "\n";
        if (auto* scroll = object.GetComponent<host::ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
            const host::RectTransform* viewport = scroll->viewport.Get() ? scroll->viewport.Get() : rect;
            // Narrows the clip for the children only: the label and button of this same object
            // were measured against the outer clip above. Nested scroll views intersect, so an
            // inner viewport cannot show more than the outer one does.
            clip = Clipped(ScreenBox(*viewport), clip);
            // Needed before the recursion: passed on, an empty clip would read as "no limit" in
            // Clipped, and all the hidden content would be listed.
            if (!clip)
                return;
        }
    }
    for (auto* child : object.Children())
        DumpObject(out, *child, clip);
}

// What of the rectangle the reader sees: its part on the screen and inside the viewports of the scroll views
// it lies in; none when nothing of it is shown.
std::optional<PixelBox> ShownBox(const host::RectTransform& rect) {
    const PixelBox screen{0, 0, static_cast<float>(host::Device::ScreenWidth()),
                          static_cast<float>(host::Device::ScreenHeight())};
    std::optional<PixelBox> shown = Clipped(ScreenBox(rect), screen);
    // Starts at the parent, so a scroll view on the object itself does not cut it. The loop stops
    // as soon as nothing is left, which also keeps `*shown` below valid.
    for (const host::SceneObject* at = rect.GetObject().Parent(); at && shown; at = at->Parent())
        if (auto* scroll = at->GetComponent<host::ScrollRect>(); scroll && scroll->IsActiveAndEnabled()) {
            const host::RectTransform* viewport =
                scroll->viewport.Get() ? scroll->viewport.Get() : at->GetComponent<host::RectTransform>();
            if (viewport)
                shown = Clipped(*shown, ScreenBox(*viewport));
        }
    return shown;
}

// Taps the first shown cover of the title, in hierarchy order, at the centre of its shown part, as a reader
// taps the picture they see: covers scrolled out of view are not tapped.
int TapCover(ScriptRunner& runner, const std::string& id, int line) {
    using Orlind::App::Covers::CoverButton;
    for (auto* cover : host::FindObjectsByType<CoverButton>(false)) {
        if (!cover->IsActiveAndEnabled() || !cover->titleData() || cover->titleData()->Id != id)
            continue;
        auto* rect = cover->GetObject().GetComponent<host::RectTransform>();
        if (!rect)
            continue;
        // A cover with no shown part is passed over rather than failing the line, so a later cover
        // of the same title can still be tapped.
        if (auto shown = ShownBox(*rect)) {
            // A shown part of 90 0 10 20 is tapped at 95 10. TapAt runs two frames; the 0 returned
            // says that the tap was made, not that anything opened.
            runner.TapAt(shown->x + shown->w / 2, shown->y + shown->h / 2);
            return 0;
        }
    }
    return runner.Fail(line, "tap cover \"" + host::text::Excerpt(id) + "\" failed: no cover of that title is shown.");
}

int DumpScreen(std::ostream& out) {
    using Orlind::App::Screens::ScreenBase;
    ScreenBase* screen = ScreenBase::ActiveScreen();
    out << "screen";
    if (screen) {
        out << " " << screen->ClassName() << " " << Quoted(screen->GetObject().Path());
        if (auto* rect = screen->GetObject().GetComponent<host::RectTransform>())
            out << " " << ScreenRect(*rect);
    } else {
        out << " none";
    }
    out << "\n";
    host::PixelRect safe = host::Device::SafeArea();
    out << "safe area " << Pixels(safe.x) << " " << Pixels(safe.y) << " " << Pixels(safe.width) << " "
        << Pixels(safe.height) << " of " << host::Device::ScreenWidth() << "x" << host::Device::ScreenHeight() << "\n";
    // The shown root canvases, lowest sorting order first, so that the topmost is listed last.
    std::vector<host::Canvas*> canvases;
    for (host::Scene* scene : host::SceneManager::LoadedScenes())
        for (host::SceneObject* root : scene->RootObjects())
            if (auto* canvas = root->GetComponent<host::Canvas>();
                canvas && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
                canvases.push_back(canvas);
    // A stable sort leaves canvases of equal order in scene and root order, so the listing does
    // not shuffle them.
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](auto* a, auto* b) { return a->EffectiveSortingOrder() < b->EffectiveSortingOrder(); });
    // The walk begins without a clip, so objects beyond the screen's edge are listed too, unlike
    // in ShownBox, which cuts to the screen first.
    for (auto* canvas : canvases)
        DumpObject(out, canvas->GetObject(), std::nullopt);
    return 0;
}

// Looks once, without waiting for the text to appear, and needs the whole text to match exactly.
// Excerpts shorten just the messages, not the comparison.
int ExpectText(ScriptRunner& runner, const std::string& path, const std::string& expected, int line) {
    host::SceneObject* object = FindObjectByPattern(path);
    host::RichTextLabel* label = object ? object->GetComponent<host::RichTextLabel>() : nullptr;
    if (!object)
        return runner.Fail(line,
                           "expect text \"" + host::text::Excerpt(path) + "\" failed: no active object has that path.");
    if (!label)
        return runner.Fail(line, "expect text \"" + host::text::Excerpt(path) + "\" failed: the object has no label.");
    std::string shown = LaidOutText(*label);
    if (shown == expected)
        return 0;
    return runner.Fail(line, "expect text \"" + host::text::Excerpt(path) + "\" failed: the label shows " +
                                 Quoted(host::text::Excerpt(shown)) + ".");
}

} // namespace

// Rebuilds the text line by line from the layout's character table. "Hello world" wrapped after
// the blank gives Hello\nworld: the blank at the end of the first line is trimmed and the two
// characters \n join the lines.
std::string LaidOutText(host::RichTextLabel& label) {
    const host::TextLayout& layout = label.GetTextInfo();
    const auto& chars = layout.characterInfo;
    std::string out;
    for (size_t line = 0; line < layout.lineInfo.size(); ++line) {
        const auto& info = layout.lineInfo[line];
        const size_t first = static_cast<size_t>(std::max(0, info.firstCharacterIndex));
        // Negative indices count as 0 and the end is held to the table's size. A line that starts
        // beyond the table then has its end before its start, and both loops below skip it.
        const size_t end = std::min(chars.size(), first + static_cast<size_t>(std::max(0, info.characterCount)));
        // A line without its break and the blanks a wrap left at its end.
        size_t last = end;
        while (last > first && (chars[last - 1].character == U' ' || chars[last - 1].character == U'\n' ||
                                chars[last - 1].character == U'\r' || chars[last - 1].character == U'\t'))
            --last;
        // Written for an empty line as well, so blank lines still count in the result.
        if (line > 0)
            out += "\\n";
        for (size_t k = first; k < last; ++k)
            if (chars[k].character != U'\n' && chars[k].character != U'\r')
                AppendUtf8(out, chars[k].character);
    }
    return out;
}

// The returned function keeps a reference to the runner, which must outlive it.
ScriptRunner::Commands ScreenScriptCommands(ScriptRunner& runner) {
    return [&runner](const std::vector<std::string>& words, int line) -> std::optional<int> {
        if (words.size() == 2 && words[0] == "dump" && words[1] == "screen")
            return DumpScreen(runner.Out());
        if (words.size() >= 2 && words[0] == "expect" && words[1] == "text") {
            // A wrong number of words is answered here with status 2, so the writer sees this
            // line's usage and not the runner's general "not a command" message.
            if (words.size() != 4)
                return runner.Fail(line, "expect text needs a label's path and its text: expect text \"PATH\" \"TEXT\"",
                                   2);
            return ExpectText(runner, words[2], words[3], line);
        }
        if (words.size() == 3 && words[0] == "tap" && words[1] == "cover")
            return TapCover(runner, words[2], line);
        // Nothing tells the runner to offer the words to the next set of commands.
        return std::nullopt;
    };
}
