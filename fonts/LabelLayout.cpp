// SPDX-License-Identifier: MIT
#include "LabelLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "shell/Rounding.h"

namespace LabelLayout {

float widest(std::span<const float> widths)
{
    float w = 0;
    for (const float width : widths) {
        if (width > w)
            w = width;
    }
    return w;
}

namespace {

float lastColumnFor(const Input &in)
{
    // Without a width there is nothing to divide by; a window too narrow still gets one column.
    if (!(in.columnWidth > 0))
        return 0;
    const float q = (in.innerWidth - 2 * in.labelMargin) / in.columnWidth;
    if (std::isnan(q))
        return 0;
    return std::max(0.0F, std::floor(q) - 1);
}

// Rounded to whole twips; a value beyond the 32-bit range reads as "far beyond any window".
std::int32_t wholeTwips(float v)
{
    if (fitsInt32(double(v)))
        return roundHalfEven(double(v));
    return v < 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max();
}

} // namespace

Result layout(const Input &in)
{
    Result r;
    const int total = int(in.heights.size());
    r.lastColumn = lastColumnFor(in);
    r.columnLeft.push_back(in.labelMargin);
    r.places.resize(std::size_t(std::max(total, 1)));

    const std::int32_t firstX = wholeTwips(in.labelMargin);
    const std::int32_t firstY = wholeTwips(in.labelTopMargin);
    r.places[0] = {firstX, firstY};

    int col = 0;
    std::int32_t x = firstX;
    float top = in.labelTopMargin; // label 0's top edge, as it is
    for (int j = 1; j < total; ++j) {
        const float bottom = top + in.heights[std::size_t(j - 1)];
        std::int32_t y = wholeTwips(bottom);
        // The top edge decides: a label stays in the column while it starts inside the reserve.
        if (float(y) + in.labelTopMargin > in.innerHeight) {
            bool newPage = true;
            if (float(col) < r.lastColumn) {
                const float nextLeft = r.columnLeft[std::size_t(col)] + in.columnWidth + in.labelMargin;
                const std::int32_t nextX = wholeTwips(nextLeft);
                // A column starting at or beyond the window's edge could never be seen or clicked.
                if (float(nextX) < in.innerWidth) {
                    newPage = false;
                    ++col;
                    if (std::size_t(col) < r.columnLeft.size())
                        r.columnLeft[std::size_t(col)] = nextLeft;
                    else
                        r.columnLeft.push_back(nextLeft);
                    x = nextX;
                    y = firstY;
                }
            }
            if (newPage) {
                ++r.lastPage;
                r.pageFirstLabel.push_back(j);
                r.pageLastLabel.push_back(0);
                r.pageLastLabel[std::size_t(r.lastPage - 1)] = j - 1;
                x = firstX;
                y = firstY;
                col = 0;
            }
        }
        r.places[std::size_t(j)] = {x, y};
        top = float(y);
    }
    r.pageLastLabel[std::size_t(r.lastPage)] = total - 1;
    return r;
}

} // namespace LabelLayout
