// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The arithmetic that places the font labels in columns and splits them into pages, apart from the
// widgets. Lengths are twips; sums and quotients are single floats, rounded half to even into
// 32-bit whole twips.
namespace LabelLayout {

struct Input {
    float innerWidth = 0;      // S: inner width of the font window
    float innerHeight = 0;     // H: inner height of the font window
    float labelMargin = 0;     // left margin and the gap between columns
    float labelTopMargin = 0;  // margin above each column and reserve below it
    float columnWidth = 0;     // W: width of the widest label
    std::span<const float> heights; // height of every label, in list order
};

struct Place {
    std::int32_t left = 0;
    std::int32_t top = 0;
};

struct Result {
    // Index of a page's last column. Whole, at least 0; +infinity when the widest label is so narrow
    // that only the window's width bounds the columns.
    float lastColumn = 0;
    std::vector<float> columnLeft; // left edge of each column started on some page
    // Places of labels 1 and up; places[0] is unused, label 0 stands at the margins as they are.
    std::vector<Place> places;
    int lastPage = 0;
    std::vector<int> pageFirstLabel {0};
    std::vector<int> pageLastLabel {0}; // -1 on the one page when there are no labels
};

// Width of the widest label: the first of the greatest widths, 0 when none is positive.
float widest(std::span<const float> widths);

// Columns: floor((S - 2 * margin) / W), at least one; one when W is 0. A column that would start at
// or beyond S is not started: the page ends there instead.
Result layout(const Input &in);

} // namespace LabelLayout
