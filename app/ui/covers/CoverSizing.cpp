/*
 * Stateless arithmetic for arranging covers: a cover's size, a column's width and the column each
 * cover goes to.
 */
#include "app/ui/covers/CoverSizing.hpp"

#include <algorithm>

namespace Orlind::App::Covers {

std::optional<host::Vector2> CoverSizeFor(int textureWidth, int textureHeight, host::Vector2 size, bool uniformWidth,
                                          float padding) {
    if (textureWidth <= 0 || textureHeight <= 0)
        return std::nullopt;
    const float tw = static_cast<float>(textureWidth);
    const float th = static_cast<float>(textureHeight);
    if (uniformWidth) {
        // A 400 by 600 texture with size.x 200 and padding 0.1 gives 180 by 270.
        const float w = size.x * (1 - padding);
        return host::Vector2{w, w * th / tw};
    }
    const float h = size.y * (1 - padding);
    return host::Vector2{h * tw / th, h};
}

float ColumnWidth(float parentWidth, float spacing, int count) {
    if (count <= 0)
        return 0;
    // Three columns in 320 with spacing 10 share 300, so each gets 100.
    return std::max(0.0f, (parentWidth - spacing * static_cast<float>(count - 1)) / static_cast<float>(count));
}

ColumnPlacement DistributeToColumns(const std::vector<float>& coverHeights, int columns) {
    ColumnPlacement out;
    if (columns <= 0)
        return out;
    out.heights.assign(static_cast<size_t>(columns), 0.0f);
    out.columnOf.reserve(coverHeights.size());
    int c = 0;
    // Heights 5, 3, 4, 1 in two columns go to columns 0, 1, 1, 0 and sum to 6 and 7; a tie keeps
    // the current column.
    for (float h : coverHeights) {
        for (int i = 0; i < columns; ++i)
            if (out.heights[static_cast<size_t>(i)] < out.heights[static_cast<size_t>(c)])
                c = i;
        out.heights[static_cast<size_t>(c)] += h;
        out.columnOf.push_back(c);
        c = (c + 1) % columns;
    }
    return out;
}

} // namespace Orlind::App::Covers
