/*
 * Turns template properties into widget lists and computes cell centres, measured from the
 * container's middle with y growing upwards.
 */
#include "ui/Widgets.h"

#include <algorithm>
#include <string>

#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "shell/Utils.h"

std::vector<platform::ui::Node*> PropertyNodeList(const platform::ui::Behaviour& behaviour, std::string_view key) {
    std::vector<platform::ui::Node*> nodes;
    platform::ui::Node* root = behaviour.GetNode();
    std::vector<std::string> paths;
    Utils::ParseStrings(behaviour.Property(key), paths, ';');
    for (const std::string& path : paths) {
        // Without a root node, each path counts as missing and is logged.
        platform::ui::Node* node = root ? root->Find(path) : nullptr;
        if (node) nodes.push_back(node);
        else platform::LogWarning(behaviour.TypeName() + ": no widget " + path + " for " + std::string(key));
    }
    return nodes;
}

platform::ui::Vec2 GridCellPosition(platform::ui::Vec2 containerSize, platform::ui::Vec2 cellSize, int index) {
    // At least one column, so the divisions below never see zero. A width of 700 with cells of 200
    // gives 3 columns, and index 4 lands in column 1, row 1.
    int columns = cellSize.x > 0 ? std::max(1, static_cast<int>(containerSize.x / cellSize.x)) : 1;
    return TopLeftCellPosition(containerSize, cellSize,
                               {static_cast<float>(index % columns), static_cast<float>(index / columns)});
}

platform::ui::Vec2 TopLeftCellPosition(platform::ui::Vec2 containerSize, platform::ui::Vec2 cellSize, platform::ui::Vec2 cells) {
    // The added half leads from corner to centre: cell (0, 0) of 200 x 100 in a 600 x 400
    // container lies at (-200, 150).
    return {-containerSize.x / 2 + cellSize.x * (cells.x + 0.5f), containerSize.y / 2 - cellSize.y * (cells.y + 0.5f)};
}
