/*
 * Checks the comparison and arithmetic helpers that take an operator as an enum value, using
 * tables of operands with the expected result. Each loop streams the operands and operator name,
 * so a failure identifies its row. The float and int32_t tables are kept apart because the operand
 * type changes the answer: 5 / 2 is 2.5 as floats, while -7 / 2 is -3 as integers.
 */
#include "map/MapDataHepler.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

using Op = OperatorType;

TEST(MapDataHepler, Comparisons) {
    struct Case {
        float left, right;
        JudgeType judge;
        bool holds;
    };
    // NONE and the cast value 7 must give false even for 1 and 1, so an operator that names no
    // comparison never counts as a condition met.
    for (const Case& c : std::vector<Case>{
             {2, 1, JudgeType::GT, true},   {1, 1, JudgeType::GT, false},  {1, 2, JudgeType::LT, true},  {2, 2, JudgeType::LT, false},
             {3, 3, JudgeType::E, true},    {3, 4, JudgeType::E, false},   {3, 3, JudgeType::GTE, true}, {2, 3, JudgeType::GTE, false},
             {3, 3, JudgeType::LTE, true},  {4, 3, JudgeType::LTE, false}, {1, 2, JudgeType::NE, true},  {2, 2, JudgeType::NE, false},
             {1, 1, JudgeType::NONE, false}, {1, 1, static_cast<JudgeType>(7), false},
             // Parameters are 32-bit floats: in that arithmetic 0.1 + 0.2 is 0.3.
             {0.1f + 0.2f, 0.3f, JudgeType::E, true}}) {
        EXPECT_EQ(MapDataHepler::IsJudgeTrue(c.left, c.right, c.judge), c.holds) << c.left << " " << EnumName(c.judge) << " " << c.right;
    }
}

TEST(MapDataHepler, FloatArithmetic) {
    struct Case {
        float old, x;
        Op op;
        float result;
    };
    // EQUAL assigns the operand, so 5 becomes 0, while NONE and the cast value 9 leave 5 alone.
    // MODULO keeps the sign of the left operand: -7.5 is -3 * 2 - 1.5.
    for (const Case& c : std::vector<Case>{{5, 2, Op::INCREASE, 7}, {5, 2, Op::REDUCE, 3}, {5, 2, Op::MULTIPLY, 10}, {5, 2, Op::DIVIDE, 2.5f},
                                           {5, 0, Op::EQUAL, 0}, {7.5f, 2, Op::MODULO, 1.5f}, {-7.5f, 2, Op::MODULO, -1.5f},
                                           {5, 2, Op::NONE, 5}, {5, 2, static_cast<Op>(9), 5}, {1, 0, Op::DIVIDE, INFINITY}}) {
        EXPECT_EQ(MapDataHepler::GetOperatorResult(c.old, c.x, c.op), c.result) << c.old << " " << EnumName(c.op) << " " << c.x;
    }
    // NaN compares unequal even to itself, so these two results can't sit in the table above,
    // which uses EXPECT_EQ.
    EXPECT_TRUE(std::isnan(MapDataHepler::GetOperatorResult(1.0f, 0.0f, Op::MODULO)));
    EXPECT_TRUE(std::isnan(MapDataHepler::GetOperatorResult(0.0f, 0.0f, Op::DIVIDE)));
}

TEST(MapDataHepler, IntegerArithmeticWrapsAndTruncates) {
    struct Case {
        int32_t old, x;
        Op op;
        int32_t result;
    };
    // Overflow must wrap to 32 bits: 65536 * 65536 is 2^32, whose low 32 bits are 0. INT_MIN / -1
    // would be 2147483648, one above INT_MAX, and wraps back to INT_MIN. Plain signed overflow is
    // undefined in C++, so these rows must hold without relying on it.
    for (const Case& c : std::vector<Case>{{-7, 2, Op::DIVIDE, -3},
                                           {-7, 2, Op::MODULO, -1},
                                           {7, -2, Op::MODULO, 1},
                                           {9, 0, Op::EQUAL, 0},
                                           {INT_MAX, 1, Op::INCREASE, INT_MIN},
                                           {INT_MIN, 1, Op::REDUCE, INT_MAX},
                                           {65536, 65536, Op::MULTIPLY, 0},
                                           {INT_MIN, -1, Op::DIVIDE, INT_MIN},
                                           {INT_MIN, -1, Op::MODULO, 0},
                                           {4, 3, Op::NONE, 4},
                                           // Data that divides by zero keeps the value rather than stopping the game.
                                           {4, 0, Op::DIVIDE, 4},
                                           {4, 0, Op::MODULO, 4}}) {
        EXPECT_EQ(MapDataHepler::GetOperatorResult(c.old, c.x, c.op), c.result) << c.old << " " << EnumName(c.op) << " " << c.x;
    }
}

}  // namespace
