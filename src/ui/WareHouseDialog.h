#pragma once
// The warehouse tab page: per producing resource the amount held, the income pending since the
// last collection (bounded by the warehouse's caps), the rate per hour and a collect button;
// a sprite animation shows producing ("shengchan"), idle ("jingzhi") and collecting
// ("changchu"). A one-second timer brings the pending time up to the world clock (paused while
// the collection animation plays); pending amounts show and are paid in whole units.
#include <array>
#include <cstdint>
#include <string>

#include "player/WareHouse.h"
#include "ui/BaseDialog.h"

namespace platform::anim {
class SpriteAnimator;
}

class WareHouseDialog : public BaseDialog {
public:
    static constexpr const char* ANIM_PRODUCING = "shengchan";
    static constexpr const char* ANIM_IDLE = "jingzhi";
    static constexpr const char* ANIM_COLLECTING = "changchu";

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // "OK" collects. The page is a tab of the main screen and closes with its tab.
    void ButtonEvent(const std::string& parameter) override;

    // Rates and accrued time from the player and the clock.
    void InitUI();
    void RefreshAddText();
    void RefreshUI();
    // The one-second tick: the accrued time from the clock.
    void AutoIncome();

    int32_t IncomeTime() const { return mIncomeTime; }
    bool IsGeting() const { return isGeting; }
    const WareHouse::RowFloats& Rates() const { return mRates; }

private:
    void Collect();
    void OnAnimationComplete(const std::string& clipName);
    static int64_t NowSeconds();

    std::array<platform::ui::Node*, WareHouse::ROW_COUNT> TextCount{};
    std::array<platform::ui::Node*, WareHouse::ROW_COUNT> TextAdd{};
    std::array<platform::ui::Node*, WareHouse::ROW_COUNT> TextAuto{};
    std::array<platform::ui::Node*, WareHouse::ROW_COUNT> WareItems{};
    std::array<float, WareHouse::ROW_COUNT> mRowY{};  // the rows' places, top to bottom
    platform::ui::Node* ButtonOk = nullptr;
    // The hint shown instead of the rows while nothing produces.
    platform::ui::Node* mEmptyText = nullptr;
    platform::anim::SpriteAnimator* mAnimation = nullptr;

    // autoFood … autoGold and maxFood … maxGold, by row (food, stone, wood, iron, gold).
    WareHouse::RowFloats mRates{};
    WareHouse::RowInts mCaps{};
    int32_t mIncomeTime = 0;
    bool isGeting = false;
};
