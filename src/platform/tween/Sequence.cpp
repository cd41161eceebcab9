/*
 * Runs tweens, pauses and callbacks along one time line. The building calls give each item a start
 * time and extend mLength; Apply turns progress into a time and visits the items in the order they
 * were added, handing each tween its own local time.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/tween/TweenManager.h"

namespace platform::tween {

std::shared_ptr<Sequence> Sequence::Create() {
    auto sequence = std::shared_ptr<Sequence>(new Sequence());
    // Another ease would bend the time line that all the items share.
    sequence->SetEase(Ease::Linear);
    return sequence;
}

std::shared_ptr<Sequence> MakeSequence() {
    auto sequence = Sequence::Create();
    TweenManager::GetInstance().Play(sequence);
    return sequence;
}

void Sequence::Add(float start, TweenPtr tween) {
    if (!tween) return;
    // The sequence advances the tween itself from here on, so the manager must not.
    TweenManager::GetInstance().Remove(tween.get());
    mLength = std::max(mLength, start + tween->TotalDuration());
    mItems.push_back({start, std::move(tween), nullptr, false});
}

Sequence& Sequence::Append(TweenPtr tween) {
    // Kept for Join: after appending 2 s and 3 s tweens, a joined one starts at 2, beside the
    // second.
    mLastStart = mLength;
    Add(mLength, std::move(tween));
    return *this;
}

Sequence& Sequence::Join(TweenPtr tween) {
    Add(mLastStart, std::move(tween));
    return *this;
}

Sequence& Sequence::Insert(float atTime, TweenPtr tween) {
    Add(std::max(0.0f, atTime), std::move(tween));
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    mLastStart = mLength;
    mLength += std::max(0.0f, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) { return InsertCallback(mLength, std::move(callback)); }

Sequence& Sequence::InsertCallback(float atTime, std::function<void()> callback) {
    mItems.push_back({std::max(0.0f, atTime), nullptr, std::move(callback), false});
    mLength = std::max(mLength, atTime);
    return *this;
}

void Sequence::Apply(float p, int) {
    float t = p * mLength;
    if (p >= 1) t = mLength;
    for (size_t i = 0; i < mItems.size(); ++i) {
        Item& item = mItems[i];
        if (item.done || t < item.start) continue;
        if (item.callback) {
            // Marked and copied before the call, since a callback that adds items may move the
            // storage item refers to.
            item.done = true;
            auto callback = item.callback;
            callback();
            if (!IsActive()) return;  // the callback killed the sequence
            continue;
        }
        TweenPtr tween = item.tween;
        // With t at 2.5, an item starting at 2 is advanced to 0.5.
        item.done = tween->AdvanceTo(t - item.start);
        if (item.done && !tween->IsFinished()) {
            Kill(false);  // its node is gone: the rest of the sequence is dropped quietly
            return;
        }
        if (!IsActive()) return;
    }
}

}  // namespace platform::tween
