#pragma once
// A passage to the neighbouring child map in one direction. It refuses while it is hidden by its
// show condition or while the child map demands a cleared field, and then says one of its texts.
#include <memory>

#include "play/ElementControllerBase.h"
#include "play/element/BubbleTexts.h"

class ElementControllerMove : public ElementControllerBase {
public:
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    bool Refuses() const;

    std::shared_ptr<const ElmentDataMove> elementData;
    BubbleTexts textIds;
};
