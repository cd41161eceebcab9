/*
 * Builds a grid of prop slots from a template node and keeps an information panel in step with the
 * chosen prop. InitBag first creates blank slots, then fills them in order from the user's props
 * and describes the first one. Later taps come back through PropClickedCallback, which refreshes
 * the panel by way of ShowPropInfo.
 */
#include "ui/BagDialog.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "player/PropItem.h"
#include "player/UserModel.h"
#include "ui/Widgets.h"

using platform::ui::Node;

void BagDialog::Awake() {
    mPropRoot = PropertyNode("mPropRoot");
    mPropItem = PropertyNode("mPropItem");
    propIcon = PropertyNode("propIcon");
    mIconFrame = PropertyNode("mIconFrame");
    propTittle = PropertyNode("propTittle");
    propDes = PropertyNode("propDes");
    mEmptyText = PropertyNode("mEmptyText");
}

void BagDialog::Start() { InitBag(); }

void BagDialog::InitBag() {
    if (!mPropRoot || !mPropItem) return;
    mSlots.clear();
    for (int i = 0; i < SLOT_COUNT; ++i) {
        Node* slot = mPropRoot->AddChild(mPropItem->Clone());
        slot->scale = {1, 1};
        slot->Show();
        slot->localPosition = GridCellPosition(mPropRoot->size, mPropItem->size, i);
        auto* item = slot->GetBehaviour<PropItem>();
        // A clone without the behaviour is not listed, so mSlots can be shorter than SLOT_COUNT;
        // the filling below therefore goes by mSlots.size().
        if (!item) continue;
        item->InitPropItem("", 0, nullptr);
        mSlots.push_back(item);
    }

    UserModel& user = UserModel::GetInstance();
    size_t held = 0;
    for (const auto& [propId, stored] : user.props) {
        int32_t count = user.GetPorpCount(propId);
        // Props with nothing left are passed over without using up a slot.
        if (count <= 0) continue;
        // Checked before mSlots is indexed, and reached only by a further held prop, so exactly 20
        // kinds in 20 slots give no warning.
        if (held == mSlots.size()) {
            platform::LogWarning("the bag shows " + std::to_string(mSlots.size()) + " kinds of props; the others are left out");
            break;
        }
        mSlots[held]->InitPropItem(propId, count, [this](const std::string& id) { PropClickedCallback(id); });
        if (held == 0) {
            ShowPropInfo(propId);
            mSlots[held]->SetSelect(propId);
        }
        ++held;
    }
    SetInfoShown(held > 0);
}

// An id without a table row blanks the texts and the icon path, so the previous prop's details do
// not linger.
void BagDialog::ShowPropInfo(const std::string& propId) {
    const auto* prop = StaticDataInterface::PropInfo().GetData(propId);
    platform::ui::SetLabel(propDes, prop ? prop->describe : "");
    platform::ui::SetLabel(propTittle, prop ? prop->name : "");
    if (propIcon && propIcon->GetImage())
        propIcon->GetImage()->SetSpritePath(prop ? GameCommonFunction::GetImagePathByProp(*prop) : "");
}

void BagDialog::PropClickedCallback(const std::string& propId) {
    platform::LogInfo("道具被点击：" + propId);
    SetInfoShown(true);
    ShowPropInfo(propId);
}

// The panel and the empty hint are switched together, so one shows exactly when the other is
// hidden.
void BagDialog::SetInfoShown(bool shown) {
    for (Node* node : {propIcon, mIconFrame, propTittle, propDes})
        if (node) node->SetActive(shown);
    if (mEmptyText) mEmptyText->SetActive(!shown);
}
