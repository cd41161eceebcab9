#pragma once
// The store review stand-in's screen (ReviewOverlay.prefab): five stars to choose a rating,
// "提交" (live once a star is chosen) and "以后再说".
#include <string>

#include "platform/ui/Behaviour.h"

class ReviewManager;

class ReviewOverlay : public platform::ui::Behaviour {
public:
    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    void Bind(ReviewManager* manager) { mManager = manager; }
    int Stars() const { return mStars; }
    bool CanSubmit() const { return mStars > 0; }
    // The button node of star n (1..5), or of "submit" / "later", for taps through the touch path.
    platform::ui::Node* ButtonNode(const std::string& parameter) const;

    static constexpr int kMaxStars = 5;

private:
    void ShowStars();

    ReviewManager* mManager = nullptr;
    platform::ui::Node* stars = nullptr;
    platform::ui::Node* submitBtn = nullptr;
    platform::ui::Node* laterBtn = nullptr;
    int mStars = 0;
};
