#pragma once
// An empty spot: carries events and rewards, and is used up after its number of valid taps
// (0 or less: never).
#include <memory>

#include "play/ElementControllerBase.h"

class ElementControllerEmpty : public ElementControllerBase {
public:
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    std::shared_ptr<const ElmentDataEmpty> elementData;
};
