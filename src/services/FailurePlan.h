#pragma once
// When a simulated platform service fails on purpose, so that every outcome can be produced by a
// test or a person: "never", "always", or "every N" (the N-th, 2N-th, ... request fails).
#include <string>

class FailurePlan {
public:
    FailurePlan() = default;
    // Reads a setting's text; anything else is logged as a warning (naming the setting) and read
    // as "never".
    static FailurePlan Parse(const std::string& settingName, const std::string& text);
    static FailurePlan Every(int n) { return FailurePlan(n); }

    // Counts one request and tells whether it fails.
    bool NextFails();
    // The plan in the setting's words ("never", "always", "every 3").
    std::string Describe() const;

private:
    explicit FailurePlan(int every) : mEvery(every < 0 ? 0 : every) {}
    int mEvery = 0;  // 0: never, 1: always
    int mCount = 0;
};
