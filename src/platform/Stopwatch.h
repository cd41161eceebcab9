#pragma once
// Elapsed wall time for budgets within a frame (how much work still fits), never for game logic,
// which runs on the frame's dt and the world clock.
#include <chrono>

namespace platform {

class Stopwatch {
public:
    double Seconds() const { return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count(); }

private:
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
};

}  // namespace platform
