#pragma once
#include <optional>
#include <vector>

#include "math/Math.hpp"
#include "time/DateTime.hpp"

namespace Orlind::App::Covers {

// Shadow size relative to the cover, by default.
constexpr float DefaultShadowStretchW = 1.08f;
constexpr float DefaultShadowStretchH = 1.06f;

// A cover's size from its picture's pixel size. Uniform width: the width is size.x less the padding share and
// the height follows the picture; otherwise the height is size.y less the padding share and the width follows.
// None for a picture without area (nothing to take an aspect ratio from).
std::optional<host::Vector2> CoverSizeFor(int textureWidth, int textureHeight, host::Vector2 size, bool uniformWidth,
                                          float padding);

// The shadow behind a cover of that size.
inline host::Vector2 ShadowSizeFor(host::Vector2 cover, float stretchW = DefaultShadowStretchW,
                                   float stretchH = DefaultShadowStretchH) {
    return {cover.x * stretchW, cover.y * stretchH};
}

// Whether a cover offers its favourite toggle: a title is set, the device is online and the title is released.
inline bool FavouriteToggleOffered(bool hasTitle, bool online, host::DateTime release, host::DateTime utcNow) {
    return hasTitle && online && !(release > utcNow);
}

// Columns of a collection view: 2, one more in landscape, one more on a tablet.
inline int ColumnCount(bool tablet, bool landscape) {
    return 2 + (landscape ? 1 : 0) + (tablet ? 1 : 0);
}

// Width of each of `count` columns in `parentWidth` with `spacing` between them; never negative.
float ColumnWidth(float parentWidth, float spacing, int count);

// Where the masonry rule puts each cover, and each column's summed cover height.
struct ColumnPlacement {
    std::vector<int> columnOf;
    std::vector<float> heights;
};

// Each cover goes to the current column unless a column is strictly lower, then to the lowest one with the
// smallest index; the next search starts at the column after the one used. Linear in covers × columns.
ColumnPlacement DistributeToColumns(const std::vector<float>& coverHeights, int columns);

} // namespace Orlind::App::Covers
