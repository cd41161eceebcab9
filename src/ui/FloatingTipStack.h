#pragma once
// The floating tips shown at one time (plain tips and reward tips alike), laid out so that they
// never overlap: each tip rises from its template's height, and a newer tip pushes the older ones
// up above itself, up to the ceiling under the main screen's top rows, where the older tips wait
// until they go. A tip with the key of a tip still shown is not added again: that tip is raised
// to the newest place and shown afresh (a reward tip with the summed amount). Opening a dialog
// over the map clears them all.
//
// Tips of both overlays are laid out in one column: the overlays sit at the same point of the
// front layer, so their local heights compare directly.
#include <memory>
#include <string>
#include <vector>

namespace platform::ui {
class Node;
}

class FloatingTipStack {
public:
    // A tip rises 100 in its first 0.1 s and 150 more in the next second, then goes.
    static constexpr float kFastRise = 100, kFastTime = 0.1f, kSlowRise = 150, kSlowTime = 1.0f;
    static constexpr float kLife = kFastTime + kSlowTime;
    // Space kept between two stacked tips.
    static constexpr float kGap = 6;
    // The highest a tip's top reaches, in the overlays' space (centred on the 720 x 1280 screen):
    // under the main screen's top bar and the map panel's row of map name and buttons, 280 under
    // the top, so that no tip's text lies over theirs.
    static constexpr float kCeiling = 360;

    struct Tip {
        std::weak_ptr<platform::ui::Node> node;
        std::string key;
        int count = 0;  // the summed amount of a reward tip
        float startY = 0;
        float age = 0;
    };

    // A shown clone of tipPrefab under parent, newest in the stack, keyed for merging.
    platform::ui::Node* Push(platform::ui::Node& parent, const platform::ui::Node& tipPrefab, const std::string& key, int count = 0);
    // The shown tip with that key, or nullptr; Refresh makes it the newest and shows it afresh.
    Tip* Find(const std::string& key);
    void Refresh(Tip& tip);

    // Ages the tips, lays them out and destroys those whose time is over.
    void Update(float dt);
    // Destroys every shown tip.
    void Clear();

    const std::vector<Tip>& Tips() const { return mTips; }
    // How high a tip has risen above its start at an age.
    static float Rise(float age);

private:
    void Layout();

    std::vector<Tip> mTips;  // oldest first
};
