#pragma once
// Uniform pseudo-random numbers, seeded from the clock; tests install a seeded or scripted source.
#include <cstdint>
#include <optional>
#include <random>

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // A uniform value in [0, 1).
    virtual double uniform() = 0;
};

// Seeded once: consecutive draws within one clock tick still differ.
class ClockRandomSource final : public RandomSource {
public:
    explicit ClockRandomSource(std::optional<std::uint64_t> seed = std::nullopt);
    double uniform() override;

private:
    std::mt19937_64 engine_;
    std::uniform_real_distribution<double> distribution_{0.0, 1.0};
};

// The process-wide source; setRandomSource(nullptr) restores the clock-seeded one.
RandomSource &randomSource();
void setRandomSource(RandomSource *source);

// A whole number 0..count-1, uniformly, from one uniform() draw.
std::int64_t uniformIndex(RandomSource &source, std::int64_t count);

} // namespace platform
