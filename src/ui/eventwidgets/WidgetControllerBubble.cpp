/*
 * Shows a short text in a bubble over a world point and hides it after a delay. ShowBubbleText
 * sets the text, measures it, sizes and places the bubble, and then schedules HideTimer; a new
 * text replaces the pending timer. mHideBubbleTimer records whether a timer is pending, and
 * HideBubbleText and OnDestroy rely on it.
 */
#include "ui/eventwidgets/WidgetControllerBubble.h"

#include <algorithm>

#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextLayout.h"
#include "shell/SchedulerManager.h"
#include "ui/eventwidgets/EventWidgetText.h"

void WidgetControllerBubble::Awake() {
    mBubbleText = PropertyNode("bubbleText");
    mBubbleNode = PropertyNode("bubbleNode");
    fDelayTime = StaticDataInterface::ConfigInfo().GetFloat("WIDGET_BUBBLE_DELAYTIME");
    // The template's sizes are taken once, because ShowBubbleText overwrites the nodes' sizes;
    // measuring from those would let one text's size carry over to the next.
    if (mBubbleText && mBubbleNode) {
        mTextHeight = mBubbleText->size.y;
        mTextWidth = mBubbleText->size.x;
        mMargin = mBubbleNode->size.y - mTextHeight;
    }
}

void WidgetControllerBubble::OnDestroy() {
    // The timer is bound to this object, so it must not outlive it.
    if (mHideBubbleTimer) SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&WidgetControllerBubble::HideTimer>(this));
    mHideBubbleTimer = false;
}

void WidgetControllerBubble::ShowBubbleText(float position_x, float position_y, const std::string& content, int fontSize) {
    if (mBubbleText && mBubbleText->GetText()) {
        mBubbleText->GetText()->SetText(content);
        mBubbleText->GetText()->fontSize = fontSize;
    }
    SchedulerManager& scheduler = SchedulerManager::GetInstance();
    Callback hide = Callback::Bind<&WidgetControllerBubble::HideTimer>(this);
    if (mHideBubbleTimer) scheduler.RemoveScheduler(hide);
    platform::ui::Node* node = GetNode();
    if (!node || !mBubbleNode) return;
    node->Show();
    platform::ui::Vec2 local = mBubbleNode->WorldToParentLocal({position_x, position_y});
    float grown = 0;
    if (mBubbleText && mBubbleText->GetText()) {
        const platform::ui::Text& text = *mBubbleText->GetText();
        const int widest = static_cast<int>(mTextWidth);
        const int height = platform::ui::TextHeight(text, widest);
        // Lines of even length: the narrowest width that takes no more lines than the widest,
        // so that a last word does not stand alone on its line.
        int narrow = widest / 2, wide = widest;
        // Binary search in which wide always fits. With widest 300 and 180 as the least width that
        // keeps the height, the range 150…300 narrows through 225, 187, 183 and 181 to 180.
        while (narrow < wide) {
            const int middle = (narrow + wide) / 2;
            if (platform::ui::TextHeight(text, middle) <= height) wide = middle; else narrow = middle + 1;
        }
        mBubbleText->size.x = static_cast<float>(wide);
        float needed = static_cast<float>(height);
        // Zero for a text that fits the template, so the bubble never shrinks below it: template
        // 40 and needed 100 give 60.
        grown = std::max(needed, mTextHeight) - mTextHeight;
        mBubbleText->size.y = mTextHeight + grown;
        mBubbleNode->size.y = mTextHeight + grown + mMargin;
    }
    // A bubble 200 wide at x 300 would reach 400, beyond 360, so it moves to 260.
    float halfBubble = mBubbleNode->size.x / 2;
    if (local.x - halfBubble < -kHalfWidth)
        local.x = halfBubble - kHalfWidth;
    else if (local.x + halfBubble > kHalfWidth)
        local.x = kHalfWidth - halfBubble;
    // Half the growth is added to the centre's height, which keeps the lower edge in place.
    mBubbleNode->localPosition = {local.x, local.y + 10 + grown / 2};
    mHideBubbleTimer = static_cast<bool>(scheduler.SchedulerOnce(hide, fDelayTime));
}

void WidgetControllerBubble::HideTimer() {
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&WidgetControllerBubble::HideTimer>(this));
    mHideBubbleTimer = false;
    if (platform::ui::Node* node = GetNode()) node->Hide();
}

// Without a pending timer there is nothing to hide.
void WidgetControllerBubble::HideBubbleText() {
    if (!mHideBubbleTimer) return;
    HideTimer();
}

bool WidgetControllerBubble::IsShown() const {
    platform::ui::Node* node = GetNode();
    return node && node->ActiveSelf();
}

std::string WidgetControllerBubble::Text() const { return eventwidgets::VisibleLabelText(mBubbleText); }
