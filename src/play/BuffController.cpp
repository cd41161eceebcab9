/*
 * Shows a buff's name and remaining time in two labels and opens its description on a tap. Awake
 * looks the labels up, so it has to run before InitBuff fills them; InitBuff also keeps the row
 * that ButtonClick later reads.
 */
#include "play/BuffController.h"

#include "data/StaticDataInterface.h"
#include "platform/ui/Node.h"
#include "play/IMapDialogPresenter.h"
#include "services/AudioManager.h"

using platform::ui::LabelText;
using platform::ui::SetLabel;

void BuffController::Awake() {
    mBuffNameText = PropertyNode("mBuffNameText");
    mBuffLeftTime = PropertyNode("mBuffLeftTime");
}

void BuffController::InitBuff(const StaticData::Static_Buff_t& row) {
    // Cleared because UpdateContinueTime skips negative times and would otherwise leave an earlier
    // buff's time showing.
    SetLabel(mBuffLeftTime, "");
    SetLabel(mBuffNameText, StaticDataInterface::TextInfo().GetText(row.name));
    mBuffInfo = row;
}

void BuffController::UpdateContinueTime(int64_t leftTime) {
    if (leftTime >= 0) SetLabel(mBuffLeftTime, std::to_string(leftTime));
}

bool BuffController::OnButton(const std::string&) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    ButtonClick();
    return true;
}

void BuffController::ButtonClick() { IMapDialogPresenter::Pop(mBuffInfo.describe, nullptr); }

std::string BuffController::LeftTimeText() const { return LabelText(mBuffLeftTime); }
std::string BuffController::NameText() const { return LabelText(mBuffNameText); }
