#pragma once
// Work split over frames by wall time: as many pieces a frame as fit in its share of the frame,
// at least one. How many fit depends on the machine, so a recorded run (InputJournal) records
// the count of each frame and a replay takes the same counts instead of measuring.
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

namespace platform {

class FrameBudget {
public:
    FrameBudget(std::string name, double seconds);
    // Whether another piece fits, after done pieces this frame.
    bool More(size_t done) const;
    // Ends the frame's share of the work: records how many pieces were done.
    void Done(size_t done) const;

private:
    std::string mName;
    double mSeconds;
    std::chrono::steady_clock::time_point mStart = std::chrono::steady_clock::now();
    bool mReplaying = false;
    size_t mReplayedCount = 0;
};

}  // namespace platform
