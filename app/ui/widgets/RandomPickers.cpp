/*
 * Three independent components that share one way of drawing a random index. Two of them draw one
 * entry from their list and return early when it is empty, since a draw needs a count above 0. The
 * third plans a line for each picture in ChooseLines, and its OnEnable then applies that plan.
 */
#include "app/ui/widgets/RandomPickers.hpp"

#include <numeric>
#include <utility>

#include "registry/ComponentRegistry.hpp"
#include "time/Random.hpp"

namespace Orlind::App::UI {

HOST_REGISTER_COMPONENT(ChooseRandomPNGFromArray, "ChooseRandomPNGFromArray");
HOST_REGISTER_COMPONENT(EnableRandomObjectOnStart, "EnableRandomObjectOnStart");
HOST_REGISTER_COMPONENT(DetailLineUnderTitle, "DetailLineUnderTitle");

namespace {
// A uniform index below `count` (count > 0).
int Draw(size_t count) {
    return host::Random::Range(0, static_cast<int>(count));
}
} // namespace

void ChooseRandomPNGFromArray::OnEnable() {
    if (!imageRender)
        imageRender = host::Ref<host::Image>(GetObject().GetComponent<host::Image>());
    auto* image = imageRender.Get();
    if (!image || images.empty())
        return;
    newRandomNumber = Draw(images.size());
    image->SetSprite(images[static_cast<size_t>(newRandomNumber)]);
}

void EnableRandomObjectOnStart::Fields(host::FieldVisitor& v) {
    v.Field("objects", objects);
}

void EnableRandomObjectOnStart::Start() {
    if (objects.empty())
        return;
    // Only switches the drawn object on; the others keep the state they had. An empty reference
    // may be drawn too, and then nothing is activated.
    if (auto* o = objects[static_cast<size_t>(Draw(objects.size()))].Get())
        o->SetActive(true);
}

void DetailLineUnderTitle::Fields(host::FieldVisitor& v) {
    v.Field("svgImages", svgImages);
    v.Field("avoidDuplicates", avoidDuplicates);
}

std::vector<int> DetailLineUnderTitle::ChooseLines(size_t lineCount, size_t imageCount, bool avoidDuplicates) {
    // An index of -1 means no line; it survives only when there are no lines, and OnEnable skips
    // it.
    std::vector<int> chosen(imageCount, -1);
    if (lineCount == 0)
        return chosen;
    // A single picture cannot share its line with another, so one plain draw is enough.
    if (!avoidDuplicates || imageCount < 2) {
        for (auto& c : chosen)
            c = Draw(lineCount);
        return chosen;
    }
    // Each position swapped with one drawn from all positions, as the lines were always shuffled.
    auto shuffled = [](size_t n) {
        std::vector<int> order(n);
        std::iota(order.begin(), order.end(), 0);
        for (size_t k = 0; k < n; ++k)
            std::swap(order[k], order[static_cast<size_t>(Draw(n))]);
        return order;
    };
    std::vector<int> lineOrder = shuffled(lineCount);
    std::vector<int> imageOrder = shuffled(imageCount);
    // Every line in turn, all of them: no picture shares a line while an unused one is left.
    for (size_t k = 0; k < imageCount; ++k)
        chosen[static_cast<size_t>(imageOrder[k])] = lineOrder[k % lineCount];
    return chosen;
}

void DetailLineUnderTitle::OnEnable() {
    std::vector<int> chosen = ChooseLines(lines.size(), svgImages.size(), avoidDuplicates);
    // The plan has one entry for each picture, so k is a valid index into both lists.
    for (size_t k = 0; k < chosen.size(); ++k) {
        auto* image = svgImages[k].Get();
        if (!image || chosen[k] < 0)
            continue;
        newRandomNumber = chosen[k];
        i = static_cast<int>(k);
        image->SetSprite(lines[static_cast<size_t>(chosen[k])]);
    }
}

} // namespace Orlind::App::UI
