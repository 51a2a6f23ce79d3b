#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "event/Event.hpp"
#include "render/FontAsset.hpp"
#include "runtime/Runtime.hpp"
#include "text/FontFace.hpp"
#include "text/TextLayout.hpp"

namespace host {

// The run's fonts: the folder of the app's packaged face files, the faces opened from it and the font assets
// named after them. Kept by the current Runtime (see RuntimeLocal); without a runtime nothing is found.
class FontLibrary {
public:
    // The app's face of choice, the font of a label that names none.
    static constexpr const char* DefaultFaceFile = "DejaVuSans.ttf";

    static void SetFolder(std::filesystem::path folder);
    static std::filesystem::path Folder();

    // The face of that file name in the folder, opened once a run; none (and one warning a name) when it is
    // missing or no font.
    static std::shared_ptr<const FontFace> Face(const std::string& faceFile);
    // The font asset of that name: a face file of the folder, with its bold and italic faces beside it by
    // name ("X-Bold.ttf", and "X-Oblique.ttf" or "X-Italic.ttf"). One asset a name a run; none (with a
    // warning) when its regular face is missing.
    static std::shared_ptr<FontAsset> Asset(const std::string& name);
    static std::shared_ptr<FontAsset> Default() { return Asset(DefaultFaceFile); }
    // The faces of a font asset (its bold and italic ones when it has them).
    static TextFaces FacesOf(const FontAsset& asset);
    // The run's layout engine, whose shaping buffers the labels share; none without a runtime.
    static TextLayoutEngine* Engine();

    struct State {
        std::filesystem::path folder;
        std::map<std::string, std::shared_ptr<const FontFace>> faces;
        std::map<std::string, std::shared_ptr<FontAsset>> assets;
        std::set<std::string> warned;
        TextLayoutEngine engine;
        EventToken keep;
        static void Install(Runtime& runtime, const std::shared_ptr<State>& state);
    };
};

} // namespace host
