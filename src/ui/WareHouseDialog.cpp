/*
 * Shows income that builds up with the world clock and pays it into the player's properties. Start
 * reads the caps, InitUI the amounts held, the rates and the elapsed time, and RefreshUI lays the
 * rows out from them. The timer then renews the elapsed time alone. Collect pays and sets
 * isGeting, which holds the timer off until OnAnimationComplete has read everything again.
 */
#include "ui/WareHouseDialog.h"

#include "data/GameCommonFunction.h"
#include "map/MapEnums.h"
#include "platform/anim/SpriteAnimator.h"
#include "platform/ui/Node.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "shell/SchedulerManager.h"
#include "shell/Utils.h"
#include "shell/WorldTimeManager.h"
#include "ui/EngineHelper.h"
#include "ui/Widgets.h"

using platform::ui::Node;

namespace {
// Index into the row order food, stone, wood, iron, gold; it only selects the suffix of the rate
// label.
constexpr size_t kStoneRow = 1;

// Every slot of the array is written: with three nodes for five slots, the last two become null,
// and nodes beyond N are ignored.
template <size_t N>
void TakeList(const platform::ui::Behaviour& behaviour, std::string_view key, std::array<Node*, N>& out) {
    std::vector<Node*> nodes = PropertyNodeList(behaviour, key);
    for (size_t i = 0; i < N; ++i) out[i] = i < nodes.size() ? nodes[i] : nullptr;
}
}  // namespace

void WareHouseDialog::Awake() {
    TakeList(*this, "TextCount", TextCount);
    TakeList(*this, "TextAdd", TextAdd);
    TakeList(*this, "TextAuto", TextAuto);
    TakeList(*this, "WareItems", WareItems);
    // The template's positions are recorded before RefreshUI starts moving rows.
    for (size_t row = 0; row < WareHouse::ROW_COUNT; ++row)
        if (WareItems[row]) mRowY[row] = WareItems[row]->localPosition.y;
    ButtonOk = PropertyNode("ButtonOk");
    mEmptyText = PropertyNode("mEmptyText");
    if (Node* animation = PropertyNode("mAnimation")) mAnimation = animation->GetBehaviour<platform::anim::SpriteAnimator>();
}

void WareHouseDialog::Start() {
    mCaps = WareHouse::ReadCaps();
    if (mAnimation) {
        // The listener holds the page weakly, so a clip that completes after the page is gone does
        // nothing.
        std::weak_ptr<WareHouseDialog> self = std::static_pointer_cast<WareHouseDialog>(shared_from_this());
        mAnimation->AddCompleteListener([self](const std::string& clipName) {
            if (auto page = self.lock()) page->OnAnimationComplete(clipName);
        });
    }
    InitUI();
    RefreshUI();
    SchedulerManager::GetInstance().Scheduler(Callback::Bind<&WareHouseDialog::AutoIncome>(this), 1.0f, -1);
}

// The timer is bound to this object's address and must not outlive it. The same method and object
// have to be given here as in Start.
void WareHouseDialog::OnDestroy() {
    SchedulerManager::GetInstance().RemoveScheduler(Callback::Bind<&WareHouseDialog::AutoIncome>(this));
}

void WareHouseDialog::AutoIncome() {
    // Keeps the zeros written by Collect on show while the collecting clip plays.
    if (isGeting) return;
    // The clock, not the count of ticks: a tick that comes late loses no time.
    mIncomeTime = WareHouse::AccruedSeconds(NowSeconds(), UserModel::GetInstance().lastGetWardHouseTime);
    RefreshUI();
}

int64_t WareHouseDialog::NowSeconds() { return WorldTimeManager::GetInstance().GetNowTimeSecond(); }

void WareHouseDialog::InitUI() {
    UserModel& user = UserModel::GetInstance();
    mIncomeTime = WareHouse::AccruedSeconds(NowSeconds(), user.lastGetWardHouseTime);
    for (size_t row = 0; row < WareHouse::ROW_COUNT; ++row)
        SetLabel(TextCount[row], std::to_string(user.GetPropertyNumber(GameConfig::LEAVE_INCOME_PLAYER_PROPERTY_TYPE[row])));
    mRates = WareHouse::ReadRates(user);
    RefreshAddText();
}

void WareHouseDialog::RefreshAddText() {
    for (size_t row = 0; row < WareHouse::ROW_COUNT; ++row) {
        // Whole units, as collecting pays them.
        SetLabel(TextAdd[row], std::to_string(WareHouse::ShownIncome(mRates[row], mIncomeTime, mCaps[row])));
        SetLabel(TextAuto[row], GameCommonFunction::FormatAmount(mRates[row]) + (row == kStoneRow ? "/H" : "/h"));
    }
}

void WareHouseDialog::RefreshUI() {
    if (ButtonOk) ButtonOk->Hide();
    RefreshAddText();
    bool producing = false;
    size_t place = 0;
    for (size_t row = 0; row < WareHouse::ROW_COUNT; ++row) {
        // The button depends on the label text, so RefreshAddText has to run first; one row with a
        // positive amount is enough to show it.
        if (ButtonOk && Utils::FloatParseByString(LabelText(TextAdd[row])) > 0) ButtonOk->Show();
        // Only producing resources have a visible row, one under the other without gaps.
        if (WareItems[row]) {
            WareItems[row]->SetActive(mRates[row] > 0);
            // With rates 10, 0 and 5 in the first three rows, the first row takes place 0 and the
            // third moves up to place 1.
            if (mRates[row] > 0) WareItems[row]->localPosition.y = mRowY[place++];
        }
        producing = producing || mRates[row] > 0;
    }
    if (mEmptyText) mEmptyText->SetActive(!producing);
    const char* clip = producing ? ANIM_PRODUCING : ANIM_IDLE;
    // This runs on every tick, so a clip is started only on a change; otherwise it would restart
    // each second.
    if (mAnimation && mAnimation->CurrentName() != clip) mAnimation->Play(clip);
}

void WareHouseDialog::ButtonEvent(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (parameter == "OK") Collect();
}

void WareHouseDialog::Collect() {
    UserModel& user = UserModel::GetInstance();
    // What is shown is brought up to this moment first, then paid as shown.
    const int64_t now = NowSeconds();
    mIncomeTime = WareHouse::AccruedSeconds(now, user.lastGetWardHouseTime);
    for (size_t row = 0; row < WareHouse::ROW_COUNT; ++row) {
        // The same calculation as in RefreshAddText, caps included, so the payment matches the
        // label.
        int32_t amount = WareHouse::ShownIncome(mRates[row], mIncomeTime, mCaps[row]);
        user.UpdateProperty(GameConfig::LEAVE_INCOME_PLAYER_PROPERTY_TYPE[row], OperatorType::INCREASE, amount);
        SetLabel(TextAdd[row], "0");
    }
    user.lastGetWardHouseTime = now;
    // The collection time must reach the save even when nothing whole was credited.
    user.isChanged = true;
    // Set before the clip is started, because the direct call below clears it again; set
    // afterwards, it would stay true and stop the timer's updates.
    isGeting = true;
    EngineHelper::AddTipDialog("成功领取收益！");
    // Without its animation the page recomputes at once.
    if (!mAnimation || !mAnimation->Play(ANIM_COLLECTING, 1)) OnAnimationComplete(ANIM_COLLECTING);
}

void WareHouseDialog::OnAnimationComplete(const std::string& clipName) {
    // The listener reports other clips too, and those must not end a collection.
    if (clipName != ANIM_COLLECTING) return;
    InitUI();
    RefreshUI();
    isGeting = false;
}
