#include "ui/ShowFPS.h"

#include <cstdio>

#include "platform/ui/Node.h"

void ShowFPS::Start() {
    timePassed = 0;
    // The frame rate itself is the frame loop's (vsync windowed, fixed steps under automation).
    platform::ui::Node* node = GetNode();
    if (!node) return;
    auto label = platform::ui::Node::Create("FPSLabel");
    label->size = {2000, 200};
    platform::ui::Text& text = label->AddText();
    text.fontSize = 40;
    text.color = {255, 0, 0, 255};
    text.align = platform::ui::HAlign::Left;
    text.valign = platform::ui::VAlign::Top;
    text.wrap = false;
    text.SetText("FPS: 0");
    mLabel = node->AddChild(label);
    // The rectangle x 40, y 200, 2000 x 200 in screen units from the top left.
    mLabel->SetWorldPosition(platform::ui::ScreenToWorld({40 + 1000, 200 + 100}));
}

void ShowFPS::Update(float dt) {
    ++mFrameCount;
    timePassed += dt;
    if (timePassed > updateInterval) {
        mFPS = static_cast<float>(mFrameCount) / timePassed;
        mFrameCount = 0;
        timePassed = 0;
        if (mLabel && mLabel->GetText()) {
            char number[32];
            std::snprintf(number, sizeof number, "%.7g", static_cast<double>(mFPS));
            mLabel->GetText()->SetText(std::string("FPS: ") + number);
        }
    }
}
