#pragma once
// The speech bubble: a short text over a point of the map, kept inside the screen's width and
// hidden again after WIDGET_BUBBLE_DELAYTIME seconds. The bubble grows upwards to the text's
// lines, its tail staying where the template puts it.
#include <string>

#include "platform/ui/Behaviour.h"

class WidgetControllerBubble : public platform::ui::Behaviour {
public:
    // The bubble's sides stay within −kHalfWidth … kHalfWidth of the widget's centre.
    static constexpr float kHalfWidth = 360;

    void Awake() override;
    void OnDestroy() override;

    // (position_x, position_y) is a world point.
    void ShowBubbleText(float position_x, float position_y, const std::string& content, int fontSize);
    void HideBubbleText();

    bool IsShown() const;
    std::string Text() const;
    platform::ui::Node* BubbleNode() const { return mBubbleNode; }

private:
    void HideTimer();

    platform::ui::Node* mBubbleText = nullptr;
    platform::ui::Node* mBubbleNode = nullptr;
    // The template's heights: the text's, and the bubble's margin around it.
    float mTextHeight = 0;
    float mTextWidth = 0;  // the widest the text is laid out
    float mMargin = 0;
    bool mHideBubbleTimer = false;
    float fDelayTime = 2;
};
