#pragma once
// The saved state of one element of the current map. Every set through a property (mActive,
// mCurTapTimes, ...) marks the state for the next save, even when the value stays the same.
#include <cstdint>

#include "map/MapEnums.h"

class ElementRuntimeDataBase {
public:
    ElementRuntimeDataBase() = default;
    explicit ElementRuntimeDataBase(ElementType elementType) : mElementType(elementType) {}
    virtual ~ElementRuntimeDataBase() = default;

    ElementType mElementType = ElementType::NONE;

    bool mActive() const { return active; }
    void mActive(bool value) { active = value, mIsChanged = true; }
    int32_t mCurTapTimes() const { return curTapTimes; }
    void mCurTapTimes(int32_t value) { curTapTimes = value, mIsChanged = true; }
    float mCoolDown() const { return coolDown; }
    void mCoolDown(float value) { coolDown = value, mIsChanged = true; }
    double mCoolDownStartTime() const { return coolDownStartTime; }
    void mCoolDownStartTime(double value) { coolDownStartTime = value, mIsChanged = true; }
    bool mCoolDownEndClicked() const { return coolDownEndClicked; }
    void mCoolDownEndClicked(bool value) { coolDownEndClicked = value, mIsChanged = true; }
    int32_t mMapActiveTimes() const { return mapActiveTimes; }
    void mMapActiveTimes(int32_t value) { mapActiveTimes = value, mIsChanged = true; }
    int32_t mElementActiveTimes() const { return elementActiveTimes; }
    void mElementActiveTimes(int32_t value) { elementActiveTimes = value, mIsChanged = true; }

    bool IsChanged() const { return mIsChanged; }
    void ClearChanged() { mIsChanged = false; }

    bool operator==(const ElementRuntimeDataBase& other) const = default;

private:
    friend class BinarySerializeOpt;  // restores all nine fields as saved

    bool active = true;
    int32_t curTapTimes = 0;
    float coolDown = 0;
    double coolDownStartTime = 0;  // the world-clock second at which the cool-down ends
    bool coolDownEndClicked = true;
    int32_t mapActiveTimes = 0;
    int32_t elementActiveTimes = 0;
    bool mIsChanged = false;
};
