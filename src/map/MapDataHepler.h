#pragma once
// The pure comparison and arithmetic of conditions and event operations: floats for map and
// global parameters, wrapping 32-bit integers for player properties, props and building levels.
#include <cstdint>

#include "map/MapEnums.h"

class MapDataHepler {
public:
    static bool IsJudgeTrue(float left, float right, JudgeType judgeType);
    static float GetOperatorResult(float oldValue, float operatorValue, OperatorType operatorType);
    // DIVIDE and MODULO by 0 keep the old value (logged): the data is not meant to ask for it.
    static int32_t GetOperatorResult(int32_t oldValue, int32_t operatorValue, OperatorType operatorType);
};
