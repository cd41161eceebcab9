#pragma once
// Small helpers of the screens: widget lists of template properties, labels, grid positions.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Behaviour.h"
#include "platform/ui/Geometry.h"

// A template property that lists widgets as ";"-separated paths relative to the behaviour's
// node; each missing one is logged and left out.
std::vector<platform::ui::Node*> PropertyNodeList(const platform::ui::Behaviour& behaviour, std::string_view key);

// The local position of cell `index` of a grid filling a container row by row from its top
// left, with as many columns as whole cells fit its width.
platform::ui::Vec2 GridCellPosition(platform::ui::Vec2 containerSize, platform::ui::Vec2 cellSize, int index);
// The local position of a cell whose top-left corner sits `cells` cell sizes right of and below
// the container's top-left corner (cells may be fractional).
platform::ui::Vec2 TopLeftCellPosition(platform::ui::Vec2 containerSize, platform::ui::Vec2 cellSize, platform::ui::Vec2 cells);
