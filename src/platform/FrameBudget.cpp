/*
 * Bounds repeated work within a frame by elapsed time, or in a replay by the count read from the
 * journal on construction.
 */
#include "platform/FrameBudget.h"

#include "platform/InputJournal.h"

namespace platform {

FrameBudget::FrameBudget(std::string name, double seconds) : mName(std::move(name)), mSeconds(seconds) {
    InputJournal& journal = InputJournal::GetInstance();
    if (!journal.Replaying()) return;
    // The read below moves the journal's cursor, so replayed budgets must be built in the order
    // their counts were recorded.
    mReplaying = true;
    // No line for this frame: the recorded run did none of the work here.
    std::optional<nlohmann::json> recorded = journal.NetworkResult(mName);
    mReplayedCount = recorded && recorded->is_number_unsigned() ? recorded->get<size_t>() : 0;
}

bool FrameBudget::More(size_t done) const {
    if (mReplaying) return done < mReplayedCount;
    return done == 0 || std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count() < mSeconds;
}

void FrameBudget::Done(size_t done) const {
    InputJournal& journal = InputJournal::GetInstance();
    if (journal.Recording()) journal.RecordNetworkResult(mName, done);
}

}  // namespace platform
