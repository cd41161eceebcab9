#pragma once
// One product of the shop: icon, lot size, name, description and price; a tap buys one lot.
#include <string>

#include "data/StaticRecords.h"
#include "platform/ui/Behaviour.h"

class ShopItem : public platform::ui::Behaviour {
public:
    void Awake() override;
    bool OnButton(const std::string& parameter) override;

    void InitShopItem(const StaticData::Static_Shop_t& row);
    // Buys one lot without confirmation: "金币不足" when the gold does not cover the price.
    void ButtonEvent();

    const StaticData::Static_Shop_t& ShopData() const { return mShopData; }

private:
    platform::ui::Node* mShopItemImage = nullptr;
    platform::ui::Node* mCountText = nullptr;
    platform::ui::Node* mNameText = nullptr;
    platform::ui::Node* mDescripeText = nullptr;
    platform::ui::Node* mPriceText = nullptr;
    StaticData::Static_Shop_t mShopData;
};
