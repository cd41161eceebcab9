#pragma once
// Tweens, waits and callbacks laid out on one time line. Append puts an item after everything so
// far, Join runs it together with the previously appended item, Insert places it at a time.
// A tween added to a sequence is driven by the sequence only. If a tween of the sequence stops
// because its node was destroyed, the whole sequence stops quietly.
#include <functional>
#include <vector>

#include "platform/tween/Tween.h"

namespace platform::tween {

class Sequence : public Tween {
public:
    Sequence& Append(TweenPtr tween);
    Sequence& Join(TweenPtr tween);
    Sequence& Insert(float atTime, TweenPtr tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atTime, std::function<void()> callback);
    float Duration() const override { return mLength; }

    static std::shared_ptr<Sequence> Create();

protected:
    Sequence() : Tween({}, 0) {}
    void Apply(float p, int loop) override;

private:
    struct Item {
        float start = 0;
        TweenPtr tween;
        std::function<void()> callback;
        bool done = false;
    };
    void Add(float start, TweenPtr tween);

    std::vector<Item> mItems;
    float mLength = 0;
    float mLastStart = 0;
};

std::shared_ptr<Sequence> MakeSequence();

}  // namespace platform::tween
