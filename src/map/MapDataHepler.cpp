/*
 * Carries out one comparison or one arithmetic step, chosen by an enum, and keeps no state between
 * calls. Floats follow the usual float rules; integers wrap and have their undefined divisions
 * caught beforehand. An operator without a case leaves the old value, and a judge type without one
 * is false.
 */
#include "map/MapDataHepler.h"

#include <cmath>
#include <limits>

#include "platform/Log.h"

bool MapDataHepler::IsJudgeTrue(float left, float right, JudgeType judgeType) {
    switch (judgeType) {
    case JudgeType::GT: return left > right;
    case JudgeType::LT: return left < right;
    // Exact float equality: integers above 16777216 may already be rounded, so 16777217 equals
    // 16777216 here.
    case JudgeType::E: return left == right;
    case JudgeType::GTE: return left >= right;
    case JudgeType::LTE: return left <= right;
    case JudgeType::NE: return left != right;
    default: return false;
    }
}

float MapDataHepler::GetOperatorResult(float oldValue, float operatorValue, OperatorType operatorType) {
    switch (operatorType) {
    case OperatorType::INCREASE: return oldValue + operatorValue;
    case OperatorType::REDUCE: return oldValue - operatorValue;
    case OperatorType::MULTIPLY: return oldValue * operatorValue;
    case OperatorType::DIVIDE: return oldValue / operatorValue;
    case OperatorType::EQUAL: return operatorValue;
    case OperatorType::MODULO: return std::fmod(oldValue, operatorValue);
    default: return oldValue;
    }
}

int32_t MapDataHepler::GetOperatorResult(int32_t oldValue, int32_t operatorValue, OperatorType operatorType) {
    // Two's-complement wrapping, computed without signed overflow.
    auto wrap = [](uint32_t value) { return static_cast<int32_t>(value); };
    // Unsigned sums wrap by definition: 2147483647 + 1 comes back as -2147483648.
    const auto oldBits = static_cast<uint32_t>(oldValue);
    const auto operandBits = static_cast<uint32_t>(operatorValue);
    switch (operatorType) {
    case OperatorType::INCREASE: return wrap(oldBits + operandBits);
    case OperatorType::REDUCE: return wrap(oldBits - operandBits);
    case OperatorType::MULTIPLY: return wrap(oldBits * operandBits);
    case OperatorType::DIVIDE:
    case OperatorType::MODULO:
        if (operatorValue == 0) {
            platform::LogError("division by 0 in an integer operation; the value is kept");
            return oldValue;
        }
        // The true quotient, 2147483648, does not fit; its wrapped value is the old value itself,
        // with remainder 0.
        if (oldValue == std::numeric_limits<int32_t>::min() && operatorValue == -1)
            return operatorType == OperatorType::DIVIDE ? oldValue : 0;
        // Rounds toward zero: -7 by 2 gives -3, remainder -1.
        return operatorType == OperatorType::DIVIDE ? oldValue / operatorValue : oldValue % operatorValue;
    case OperatorType::EQUAL: return operatorValue;
    default: return oldValue;
    }
}
