/*
 * Shows one shop row in its labels and, on a tap, trades gold for props through the player model.
 * InitShopItem has to come before the first tap, because ButtonEvent takes price, prop and lot
 * size from the row kept there.
 */
#include "ui/ShopItem.h"

#include "data/GameCommonFunction.h"
#include "map/MapEnums.h"
#include "platform/ui/Node.h"
#include "player/UserModel.h"
#include "services/AudioManager.h"
#include "ui/EngineHelper.h"
#include "ui/Widgets.h"

void ShopItem::Awake() {
    mShopItemImage = PropertyNode("mShopItemImage");
    mCountText = PropertyNode("mCountText");
    mNameText = PropertyNode("mNameText");
    mDescripeText = PropertyNode("mDescripeText");
    mPriceText = PropertyNode("mPriceText");
}

bool ShopItem::OnButton(const std::string&) {
    ButtonEvent();
    return true;
}

void ShopItem::InitShopItem(const StaticData::Static_Shop_t& row) {
    mShopData = row;
    if (mShopItemImage && mShopItemImage->GetImage())
        mShopItemImage->GetImage()->SetSpritePath(GameCommonFunction::GetImagePathByFile(row.icon));
    SetLabel(mCountText, std::to_string(row.count));
    SetLabel(mNameText, GameCommonFunction::GetText(row.productName));
    SetLabel(mDescripeText, GameCommonFunction::GetText(row.describe));
    SetLabel(mPriceText, std::to_string(row.price));
}

void ShopItem::ButtonEvent() {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    UserModel& user = UserModel::GetInstance();
    // Gold equal to the price is enough: with a price of 100, 100 gold buys, while 99 stops here
    // before gold or props change.
    if (user.gold < mShopData.price) {
        EngineHelper::AddTipDialog("金币不足");
        return;
    }
    user.UpdateProperty(PlayerPropertyType::GOLD, OperatorType::REDUCE, mShopData.price);
    user.UpdateProp(mShopData.propId, OperatorType::INCREASE, mShopData.count);
    EngineHelper::AddTipDialog("购买成功");
}
