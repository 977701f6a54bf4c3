// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <vector>

// The one record of shared state. Lengths are twips (1440 per inch), font sizes points.
// Counts and indices are plain ints; label positions and widths are 32-bit twips.
struct ViewState {
    QString AppFolder; // program folder, always ending with '/'
    float TwipsPerPixelX = 0;
    float TwipsPerPixelY = 0;
    double DevicePixelRatio = 0; // screen pixels per pixel of the program (the toolkit's scaling)
    float LabelMargin = 0;
    float LabelTopMargin = 0;
    float LabelFontSize = 0;
    float SampleFontSize = 0;
    int FontTotal = 0;
    int LastPage = 0;
    std::vector<int> PageFirstLabel;
    std::vector<int> PageLastLabel;
    QStringList LabelCaptions;
    bool SampleAllActive = false;
    std::int32_t WidestLabel = 0;
    bool PrintableView = false;
    bool SampleOpen = false;
    int SampleTarget = 0;
    std::array<bool, 2> SampleBold {};
    std::array<bool, 2> SampleItalic {};
};

// The program-wide instance; every subsystem reads and writes it directly (one UI thread).
extern ViewState viewState;
