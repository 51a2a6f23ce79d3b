#pragma once
#include <memory>
#include <vector>

#include "objects/Component.hpp"
#include "objects/Ref.hpp"
#include "objects/SceneObject.hpp"
#include "render/Sprite.hpp"
#include "ui/widgets/Image.hpp"
#include "ui/widgets/VectorImage.hpp"

namespace Orlind::App::UI {

// Shows a picture drawn at random from `images` on the image beside it, whenever enabled.
class ChooseRandomPNGFromArray : public host::Component {
public:
    std::vector<std::shared_ptr<const host::Sprite>> images;
    host::Ref<host::Image> imageRender;
    int newRandomNumber = -1;

protected:
    void OnEnable() override;
};

// Activates one of `objects`, drawn at random, on its first frame.
class EnableRandomObjectOnStart : public host::Component {
public:
    std::vector<host::Ref<host::SceneObject>> objects;
    void Fields(host::FieldVisitor& v) override;

protected:
    void Start() override;
};

// Draws a decorative line under each title picture, whenever enabled. Avoiding duplicates, the lines are
// shuffled and the pictures take them in turn, so no line repeats before each was used once.
class DetailLineUnderTitle : public host::Component {
public:
    std::vector<std::shared_ptr<const host::Sprite>> lines;
    std::vector<host::Ref<host::VectorImage>> svgImages;
    bool avoidDuplicates = false;
    int newRandomNumber = -1;
    int i = 0;

    void Fields(host::FieldVisitor& v) override;
    // The line index each picture gets, drawn with the runtime's random source.
    static std::vector<int> ChooseLines(size_t lineCount, size_t imageCount, bool avoidDuplicates);

protected:
    void OnEnable() override;
};

} // namespace Orlind::App::UI
