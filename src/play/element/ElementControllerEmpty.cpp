/*
 * Counts valid taps on an element until the count equals the tapTimes of its record, then reports
 * it dead.
 */
#include "play/element/ElementControllerEmpty.h"

#include "play/element/ElementView.h"

void ElementControllerEmpty::InitElement(std::shared_ptr<const ElementDataBase> data) {
    elementData = std::dynamic_pointer_cast<const ElmentDataEmpty>(data);
    if (!elementData) elementData = std::make_shared<ElmentDataEmpty>();
    ElementControllerBase::InitElement(std::move(data));
    ElementView::LayoutName(GetNode(), mNameText, GetElementData().isTextCenter);
}

void ElementControllerEmpty::OnVaildTap() {
    if (!IsElementActive()) return;
    ElementControllerBase::OnVaildTap();
    // Read after the base call and compared for equality: with tapTimes 3 the element dies when
    // the count reads 3.
    if (GetRuntimeData()->mCurTapTimes() == elementData->tapTimes) OnDead(false);
}

void ElementControllerEmpty::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    state["tap_times"] = elementData ? elementData->tapTimes : 0;
}
