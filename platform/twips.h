#pragma once
// Window geometry is kept in twips (1/1440 inch); Qt's device-independent pixel is 1/96 inch.
#include <cstdint>

namespace platform {

constexpr int kTwipsPerPixel = 15;

// Round to the nearest whole number, halves to the even neighbour (1882.5 -> 1882).
std::int64_t nint(double value);

int twipsToPixels(double twips);
constexpr int pixelsToTwips(int pixels) {
    return pixels * kTwipsPerPixel;
}

} // namespace platform
