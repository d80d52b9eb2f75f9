#pragma once
// The local time and a uniform random fraction seeded from the clock.

namespace varonel {

struct LocalTime {
    int Year = 0;
    int Month = 0;
    int Day = 0;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    // Uniform in [0, 1); the generator is seeded from the clock.
    virtual double RandomFraction() = 0;
};

} // namespace varonel
