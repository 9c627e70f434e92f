/*
 * Rounds to the nearest whole number with halves going to the even neighbour, and converts twips
 * to pixels through that rounding.
 */
#include "platform/twips.h"

#include <cmath>

namespace platform {

std::int64_t nint(double value) {
    const double floor = std::floor(value);
    const double diff = value - floor;
    double result = floor;
    if (diff > 0.5) {
        result = floor + 1;
    } else if (diff == 0.5) {
        // A half goes to whichever neighbour is even: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor
        // -3) gives -2.
        result = std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1;
    }
    return static_cast<std::int64_t>(result);
}

int twipsToPixels(double twips) {
    return static_cast<int>(nint(twips / kTwipsPerPixel));
}

} // namespace platform
