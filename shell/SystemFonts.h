// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// The family fontconfig gives for a family name or a generic one ("serif", "sans-serif"): the face
// the system would draw with. Empty when nothing matches. Qt resolves a name it does not know by
// looking at every installed family; asking fontconfig once avoids that pause on large font sets.
QString fontconfigFamily(const QString &family);
