/*
 * Passes each valid tap to the base class and then lets the character speak. The texts come from
 * the three ids of the record, gathered in textIds during InitElement.
 */
#include "play/element/ElementControllerNPC.h"

#include "play/element/ElementView.h"

void ElementControllerNPC::InitElement(std::shared_ptr<const ElementDataBase> data) {
    elementData = std::dynamic_pointer_cast<const ElementDataNPC>(data);
    if (!elementData) elementData = std::make_shared<ElementDataNPC>();
    ElementControllerBase::InitElement(std::move(data));
    ElementView::LayoutName(GetNode(), mNameText, GetElementData().isTextCenter);
    textIds = BubbleTexts(elementData->textId1, elementData->textId2, elementData->textId3);
}

void ElementControllerNPC::OnVaildTap() {
    if (!IsElementActive()) return;
    ElementControllerBase::OnVaildTap();
    textIds.Say(*this);
}

void ElementControllerNPC::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    // The text is looked up again from the tap count, and stays empty until the first tap is
    // counted.
    state["last_text"] = GetRuntimeData() && GetRuntimeData()->mCurTapTimes() > 0 ? textIds.For(GetRuntimeData()->mCurTapTimes()) : "";
}
