// SPDX-License-Identifier: MIT
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Conversions from float to integer round half to even (the default FP rounding mode),
// unless the caller asks for floor explicitly.
inline bool fitsInt32(double v)
{
    return std::isfinite(v) && v >= double(std::numeric_limits<std::int32_t>::min()) - 0.5
        && v <= double(std::numeric_limits<std::int32_t>::max()) + 0.5;
}

inline std::int32_t roundHalfEven(double v)
{
    return static_cast<std::int32_t>(std::nearbyint(v));
}

inline std::int32_t floorInt(double v)
{
    return static_cast<std::int32_t>(std::floor(v));
}
