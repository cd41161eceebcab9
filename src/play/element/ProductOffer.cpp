/*
 * Prepares what a stall shows for its goods and price, tells whether the player can pay, and
 * carries out the purchase. Pictures and the goods text are fixed in the constructor, while the
 * price text, the shortfall and the purchase evaluate the stall's numbers again at the time of the
 * call. CanBuy is simply an empty Shortfall, so the refusal text and the decision cannot disagree.
 */
#include "play/element/ProductOffer.h"

#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "map/ElementData.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "player/UserModel.h"

namespace {

// Cuts the fraction toward zero: 4.9 becomes 4.
int32_t Whole(float value) { return static_cast<int32_t>(value); }

}  // namespace

// Keeps a pointer to the data, not a copy, so the data must outlive the offer.
ProductOffer::ProductOffer(const ElementDataProduct& data) : mData(&data) {
    MapDataManager& map = MapDataManager::GetInstance();
    if (data.propId && !data.propId->empty()) {
        if (const auto* prop = StaticDataInterface::PropInfo().GetData(*data.propId)) {
            mGetImagePath = GameCommonFunction::GetImagePathByProp(*prop);
            mGetText = GameCommonFunction::GetText(prop->name) + " + " +
                       GameCommonFunction::FormatFloat(map.GetNumber(data.getCount));
        } else {
            platform::LogWarning("道具找不到：" + *data.propId + "，商品 " + data.id.value_or(""));
        }
    }
    if (data.getPlayerPropertyType != PlayerPropertyType::NONE) {
        mGetImagePath = GameCommonFunction::GetImagePathByPlayerPropertyType(data.getPlayerPropertyType);
        // Appended, not assigned: without a prop text before it, the text is the amount alone,
        // such as " + 5".
        mGetText += " + " + GameCommonFunction::FormatFloat(map.GetNumber(data.getCount));
    }
    if (HasPropertyPrice())
        mSpendImagePath = GameCommonFunction::GetImagePathByPlayerPropertyType(data.spendPlayerPropertyType);
}

bool ProductOffer::HasPropertyPrice() const {
    return mData && mData->spendPlayerPropertyType != PlayerPropertyType::NONE;
}

std::string ProductOffer::SpendText(int32_t curTapTimes) const {
    if (!mData) return "";
    return " - " + GameCommonFunction::FormatFloat(MapDataManager::GetInstance().GetNumber(mData->spendNumber)) + " (" +
           std::to_string(curTapTimes) + "/" + std::to_string(mData->productCount) + ") ";
}

bool ProductOffer::IsSoldOut(int32_t curTapTimes) const { return mData && curTapTimes == mData->productCount; }

bool ProductOffer::CanBuy() const { return mData && Shortfall().empty(); }

std::string ProductOffer::Shortfall() const {
    if (!mData) return "无法购买";
    MapDataManager& map = MapDataManager::GetInstance();
    // The same price is held against the property and the parameter, and the property is checked
    // first, so its message wins when both fall short. With a price of 30, holding 30 passes and
    // 29 is refused.
    int32_t price = Whole(map.GetNumber(mData->spendNumber));
    auto shortOf = [price](const std::string& what, int32_t held) {
        return "无法购买：" + what + "不足，需要" + std::to_string(price) + "，现有" + std::to_string(held);
    };
    if (HasPropertyPrice()) {
        int32_t held = UserModel::GetInstance().GetPropertyNumber(mData->spendPlayerPropertyType);
        if (held < price) return shortOf(GameCommonFunction::GetImagePlayerPropertyName(mData->spendPlayerPropertyType), held);
    }
    if (mData->pamarNumber) {
        int32_t held = Whole(map.GetNumber(mData->pamarNumber));
        if (held < price) return shortOf("可用的数量", held);
    }
    return "";
}

// Checks neither the stock nor Shortfall, and does not count the purchase; those steps belong to
// the caller.
void ProductOffer::Buy() const {
    if (!mData) return;
    MapDataManager& map = MapDataManager::GetInstance();
    if (HasPropertyPrice())
        map.OperationPlayerProperty(mData->spendPlayerPropertyType, OperatorType::REDUCE, mData->spendNumber);
    int32_t key = Whole(map.GetParameterKey(mData->pamarNumber));
    // The parameter is charged when both its key and its present value are above 0.
    if (key > 0 && Whole(map.GetNumber(mData->pamarNumber)) > 0)
        map.OperationParameter(key, OperatorType::REDUCE, mData->spendNumber, false);
    if (mData->propId && !mData->propId->empty())
        map.OperationProp(*mData->propId, OperatorType::INCREASE, mData->getCount);
    else
        map.OperationPlayerProperty(mData->getPlayerPropertyType, OperatorType::INCREASE, mData->getCount);
}
