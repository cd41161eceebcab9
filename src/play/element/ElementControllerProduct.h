#pragma once
// A stall: sells a number of items for a player property and/or a map parameter; shows what a
// purchase gives, the price and the stock, and is switched off when sold out.
#include <memory>

#include "play/ElementControllerBase.h"
#include "play/element/ProductOffer.h"

class ElementControllerProduct : public ElementControllerBase {
public:
    void Awake() override;
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    bool OnTap() override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    void UpdateProductCount();

    platform::ui::Node* getImage = nullptr;
    platform::ui::Node* getText = nullptr;
    platform::ui::Node* spnedImage = nullptr;
    platform::ui::Node* spendText = nullptr;
    std::shared_ptr<const ElementDataProduct> elementData;
    ProductOffer mOffer;
};
