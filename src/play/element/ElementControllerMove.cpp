/*
 * Turns a valid tap into a move to the adjoining child map. Refuses is asked first: a refused tap
 * only speaks a text and never reaches the base class, while an accepted one goes through the base
 * class before the target is looked up. The target comes from the current child map's position and
 * the record's moveMask.
 */
#include "play/element/ElementControllerMove.h"

#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "play/ChildMapController.h"
#include "play/MapController.h"
#include "play/element/ElementView.h"
#include "play/element/PassageRoute.h"

void ElementControllerMove::InitElement(std::shared_ptr<const ElementDataBase> data) {
    elementData = std::dynamic_pointer_cast<const ElmentDataMove>(data);
    if (!elementData) elementData = std::make_shared<ElmentDataMove>();
    ElementControllerBase::InitElement(std::move(data));
    ElementView::LayoutName(GetNode(), mNameText, GetElementData().isTextCenter);
    textIds = BubbleTexts(elementData->textId1, elementData->textId2, elementData->textId3);
}

// Without a map controller only IsActive decides, so the passage cannot be held back by living
// monsters.
bool ElementControllerMove::Refuses() const {
    const MapController* map = GetBigMapCtrl();
    return !IsActive || (map && !map->IsAllMonsterDead());
}

void ElementControllerMove::OnVaildTap() {
    if (!IsElementActive()) return;
    if (Refuses()) {
        textIds.Say(*this);  // not counted, no trigger
        return;
    }
    ElementControllerBase::OnVaildTap();

    const ChildMapController* childMap = GetChildMapCtrl();
    if (!childMap) return;
    const ChildMapData* target =
        PassageRoute::Target(MapDataManager::GetInstance().GetChildMapDatas(), childMap->GetChildMapData().position, elementData->moveMask);
    // The base class has handled the tap by now, so a passage leading nowhere still counts as
    // tapped; only the move is left out.
    if (!target) {
        platform::LogWarning("未找到子地图:" + std::string(EnumName(elementData->moveMask)) + "（通道 " + GetElementId() + "）");
        return;
    }
    if (MapController* map = GetBigMapCtrl()) map->MoveChildMap(target->id.value_or(""), false, nullptr);
}

void ElementControllerMove::FillAutomationState(platform::Json& state) const {
    ElementControllerBase::FillAutomationState(state);
    state["refuses"] = Refuses();
    state["move_mask"] = std::string(EnumName(elementData ? elementData->moveMask : MoveMask::NONE));
    state["next_text"] = textIds.For(GetRuntimeData() ? GetRuntimeData()->mCurTapTimes() : 0);
}
