/*
 * Opens font faces by file name and builds font assets from them, keeping both in state that
 * belongs to the current runtime. Asset calls Face for the regular face and looks up the styled
 * files beside it; FacesOf later turns the stored file names into opened faces through the same
 * cache. Each entry point checks for missing state first and returns an empty result.
 */
#include "render/FontLibrary.hpp"

#include "log/Log.hpp"
#include "runtime/RuntimeLocal.hpp"
#include "text/Text.hpp"

namespace host {

namespace fs = std::filesystem;

namespace {
FontLibrary::State* Library() {
    return RuntimeLocal<FontLibrary::State>::Get();
}
void WarnOnce(FontLibrary::State& s, const std::string& name, const std::string& message) {
    // insert reports true just for a name not yet in the set, so repeated failures of one name log
    // once.
    if (s.warned.insert(name).second)
        Log::Warning(message);
}
} // namespace

void FontLibrary::State::Install(Runtime& runtime, const std::shared_ptr<State>& state) {
    // The hook body is empty; the hook matters for its capture, which holds a share of the state
    // for as long as the callback exists.
    state->keep = runtime.AddHook(FramePhase::EndOfFrame, [state] {});
}

void FontLibrary::SetFolder(fs::path folder) {
    if (auto* s = Library()) {
        s->folder = std::move(folder);
        // The caches are keyed by file name alone, so entries from the old folder would answer for
        // the new one if they stayed. Faces and assets already handed out live on through their
        // shared pointers.
        s->faces.clear();
        s->assets.clear();
        s->warned.clear();
    }
}

fs::path FontLibrary::Folder() {
    auto* s = Library();
    return s ? s->folder : fs::path();
}

std::shared_ptr<const FontFace> FontLibrary::Face(const std::string& faceFile) {
    auto* s = Library();
    if (!s)
        return nullptr;
    if (auto it = s->faces.find(faceFile); it != s->faces.end())
        return it->second;
    std::shared_ptr<const FontFace> face;
    if (auto file = FindFontFace(s->folder, faceFile)) {
        try {
            face = FontFace::Open(*file);
        } catch (const FontError& e) {
            WarnOnce(*s, faceFile, e.what());
        }
    } else {
        WarnOnce(*s, faceFile,
                 "No font face '" + text::Excerpt(faceFile, 80) + "' among the fonts in '" + s->folder.string() + "'.");
    }
    // Failures are not cached, so a missing name is searched for again on the next call, without a
    // second warning.
    if (face)
        s->faces.emplace(faceFile, face);
    return face;
}

std::shared_ptr<FontAsset> FontLibrary::Asset(const std::string& name) {
    auto* s = Library();
    if (!s)
        return nullptr;
    if (auto it = s->assets.find(name); it != s->assets.end())
        return it->second;
    if (!Face(name))
        return nullptr;
    auto asset = std::make_shared<FontAsset>();
    asset->name = name;
    asset->faceFile = name;
    fs::path file(name);
    std::string stem = file.stem().string(), extension = file.extension().string();
    // For "DejaVuSans.ttf" the suffix "-Bold" gives "DejaVuSans-Bold.ttf". A missing file yields
    // an empty name and no warning, since styled faces are optional.
    auto beside = [&](const char* suffix) {
        std::string candidate = stem + suffix + extension;
        return FindFontFace(s->folder, candidate) ? candidate : std::string();
    };
    asset->boldFaceFile = beside("-Bold");
    asset->italicFaceFile = beside("-Oblique");
    if (asset->italicFaceFile.empty())
        asset->italicFaceFile = beside("-Italic");
    s->assets.emplace(name, asset);
    return asset;
}

TextFaces FontLibrary::FacesOf(const FontAsset& asset) {
    TextFaces faces;
    faces.regular = Face(asset.faceFile);
    if (!asset.boldFaceFile.empty())
        faces.bold = Face(asset.boldFaceFile);
    if (!asset.italicFaceFile.empty())
        faces.italic = Face(asset.italicFaceFile);
    return faces;
}

TextLayoutEngine* FontLibrary::Engine() {
    auto* s = Library();
    // Points into the runtime's state, so it must not be kept beyond that state's life.
    return s ? &s->engine : nullptr;
}

} // namespace host
