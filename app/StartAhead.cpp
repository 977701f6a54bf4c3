// SPDX-License-Identifier: MIT
#include "StartAhead.h"

#include <thread>

#include "engine/FontEngine.h"
#include "fonts/modFonts.h"

namespace {
std::thread g_loading;
} // namespace

void StartLoadingFonts(const QString &store, const FirstPageGuess &firstPage)
{
    FinishLoadingFonts();
    g_loading = std::thread([store, firstPage] {
        if (!store.isEmpty())
            FontEngine::instance().keepMeasurementsIn(store);
        PrepareFirstPageAhead(firstPage);
    });
}

void FinishLoadingFonts()
{
    if (g_loading.joinable())
        g_loading.join();
}
