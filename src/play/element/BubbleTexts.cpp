/*
 * Keeps the usable text ids in order and picks one from the element's tap count, so the choice
 * needs no state of its own.
 */
#include "play/element/BubbleTexts.h"

#include "map/ElementRuntimeDataBase.h"
#include "play/ElementControllerBase.h"
#include "play/MapController.h"

BubbleTexts::BubbleTexts(const std::optional<std::string>& textId1, const std::optional<std::string>& textId2,
                         const std::optional<std::string>& textId3) {
    for (const auto* id : {&textId1, &textId2, &textId3}) {
        if (*id && !(*id)->empty()) mTextIds.push_back(**id);
    }
}

const std::string& BubbleTexts::For(int32_t curTapTimes) const {
    // For returns a reference, so the empty result has to outlive the call.
    static const std::string none;
    if (mTextIds.empty()) return none;
    if (curTapTimes <= 0) return mTextIds.front();
    auto count = static_cast<int64_t>(mTextIds.size());
    // With three texts, taps 1, 2, 3 and 4 give indexes 0, 1, 2 and 0.
    return mTextIds[static_cast<size_t>((static_cast<int64_t>(curTapTimes) - 1) % count)];
}

void BubbleTexts::Say(const ElementControllerBase& element) const {
    if (Empty()) return;
    const ElementRuntimeDataBase* record = element.GetRuntimeData();
    if (MapController* map = element.GetBigMapCtrl())
        map->ShowTipById(&element, TipType::BUBBLE_TIP, For(record ? record->mCurTapTimes() : 0), nullptr);
}
