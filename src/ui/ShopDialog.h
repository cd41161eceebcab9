#pragma once
// The shop: one product view per row of the shop table, in table order; each sells its lot of
// props for gold. No operation of the game opens it yet (the main screen's shop button says the
// feature comes later); it works once the story opens it through the dialog manager.
#include <string>

#include "ui/BaseDialog.h"

class ShopDialog : public BaseDialog {
public:
    void Awake() override;
    void Start() override;
    // "Close" closes the shop.
    void ButtonEvent(const std::string& parameter) override;

    void InitShop();

private:
    platform::ui::Node* mProductRoot = nullptr;
    platform::ui::Node* mProductPrefab = nullptr;
};
