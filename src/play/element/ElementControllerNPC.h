#pragma once
// A character: says its texts in turn in a speech bubble, one per valid tap; the turn is saved
// with the tap count.
#include <memory>

#include "play/ElementControllerBase.h"
#include "play/element/BubbleTexts.h"

class ElementControllerNPC : public ElementControllerBase {
public:
    void InitElement(std::shared_ptr<const ElementDataBase> data) override;
    void OnVaildTap() override;
    void FillAutomationState(platform::Json& state) const override;

private:
    std::shared_ptr<const ElementDataNPC> elementData;
    BubbleTexts textIds;
};
