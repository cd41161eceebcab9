#pragma once
// What one touch of a resource spot costs: current workmen (from the worker table) and, when the
// spot names one, props. Read once when the spot is built; checked and paid at the touch.
#include <cstdint>
#include <string>

struct ElementDataCollection;
class UserModel;

enum class GatherRefusal { NONE, WORKMEN, PROPS };

class CollectionCost {
public:
    CollectionCost() = default;
    // A worker row that is missing logs a warning and costs no workmen.
    explicit CollectionCost(const ElementDataCollection& data);

    int32_t Workmen() const { return mWorkmen; }
    const std::string& PropId() const { return mPropId; }
    int32_t PropCount() const { return mPropCount; }

    // Refuses when the player lacks workmen (checked first) or props; otherwise takes both.
    GatherRefusal Pay(UserModel& player) const;
    // The tip shown for a refusal ("工人不足", "道具不足").
    static const char* RefusalTip(GatherRefusal refusal);

    // Valid taps until the spot is used up; 0 or less logs a warning and reads 1.
    static int32_t TapTimes(const ElementDataCollection& data);

private:
    int32_t mWorkmen = 0;
    std::string mPropId;
    int32_t mPropCount = 0;  // 0: no prop is spent
};
