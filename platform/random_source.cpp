#include "platform/random_source.h"

#include <chrono>
#include <cmath>

namespace platform {

ClockRandomSource::ClockRandomSource(std::optional<std::uint64_t> seed)
    : engine_(seed.value_or(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()))) {}

double ClockRandomSource::uniform() {
    double value = distribution_(engine_);
    // Some standard libraries can round up to exactly 1.0.
    return value < 1.0 ? value : std::nextafter(1.0, 0.0);
}

namespace {
RandomSource *installed = nullptr;
}

RandomSource &randomSource() {
    static ClockRandomSource clockSource;
    return installed ? *installed : clockSource;
}

void setRandomSource(RandomSource *source) {
    installed = source;
}

std::int64_t uniformIndex(RandomSource &source, std::int64_t count) {
    if (count <= 0) return 0;
    const auto index = static_cast<std::int64_t>(std::floor(source.uniform() * static_cast<double>(count)));
    return index < count ? index : count - 1;
}

} // namespace platform
