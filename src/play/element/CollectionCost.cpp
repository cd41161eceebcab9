/*
 * Turns a spot's static data into a price and takes that price from the player. The constructor
 * resolves the worker row and the prop once; Pay then works from the stored numbers alone.
 */
#include "play/element/CollectionCost.h"

#include "data/StaticDataInterface.h"
#include "map/ElementData.h"
#include "platform/Log.h"
#include "player/UserModel.h"

CollectionCost::CollectionCost(const ElementDataCollection& data) {
    const std::string workId = data.WorkResId.value_or("");
    StaticWork& work = StaticDataInterface::workerInfo();
    // An empty id falls back to the table's first row, while an id that is set but not found gives
    // no row.
    const StaticData::Static_Worker_t* row = workId.empty() ? work.GetFirstData() : work.GetDataById(workId);
    if (row) {
        mWorkmen = row->workerNum;
    } else {
        platform::LogWarning("工人表找不到：" + (workId.empty() ? std::string("1") : workId) + "，元素 " +
                             data.id.value_or("") + " 采集不消耗工人");
    }
    // A prop counts only with both an id and a positive count; otherwise mPropCount stays 0 and
    // Pay skips props.
    if (data.propId && !data.propId->empty() && data.propCount > 0) {
        mPropId = *data.propId;
        mPropCount = data.propCount;
    }
}

GatherRefusal CollectionCost::Pay(UserModel& player) const {
    // Both checks come before anything is taken, so a refusal for missing props leaves the workmen
    // untouched.
    if (!player.IsPropertyEnough(PlayerPropertyType::CUR_WORKMAN, mWorkmen)) return GatherRefusal::WORKMEN;
    if (mPropCount > 0) {
        if (player.GetPorpCount(mPropId) < mPropCount) return GatherRefusal::PROPS;
        player.UpdateProp(mPropId, OperatorType::REDUCE, mPropCount);
    }
    player.UpdateProperty(PlayerPropertyType::CUR_WORKMAN, OperatorType::REDUCE, mWorkmen);
    return GatherRefusal::NONE;
}

const char* CollectionCost::RefusalTip(GatherRefusal refusal) {
    switch (refusal) {
        case GatherRefusal::WORKMEN: return "工人不足";
        case GatherRefusal::PROPS: return "道具不足";
        case GatherRefusal::NONE: break;
    }
    return "";
}

int32_t CollectionCost::TapTimes(const ElementDataCollection& data) {
    // The result is at least 1, so callers can divide by it.
    if (data.tapTimes > 0) return data.tapTimes;
    platform::LogWarning("采集次数必须大于0，按1处理：" + data.id.value_or("") + " tapTimes=" + std::to_string(data.tapTimes));
    return 1;
}
