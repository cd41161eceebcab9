#pragma once
// One buff badge on the map screen: the buff's name and, for a timed buff, the seconds left.
// Tapping it shows the buff's description.
#include <cstdint>
#include <string>

#include "data/StaticRecords.h"
#include "platform/ui/Behaviour.h"

class BuffController : public platform::ui::Behaviour {
public:
    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    void InitBuff(const StaticData::Static_Buff_t& row);
    // A negative time leaves the label as it is.
    void UpdateContinueTime(int64_t leftTime);
    void ButtonClick();

    const std::string& BuffId() const { return mBuffInfo.id; }
    std::string LeftTimeText() const;
    std::string NameText() const;

private:
    platform::ui::Node* mBuffNameText = nullptr;
    platform::ui::Node* mBuffLeftTime = nullptr;
    StaticData::Static_Buff_t mBuffInfo;
};
