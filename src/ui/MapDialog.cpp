/*
 * Builds the world map in one pass when the dialog starts: it measures the extent of the child
 * maps marked for the overview, derives the grid size and offsets from it, then clones one cell
 * per marked map. Awake must have found the prefab and root before Start runs, otherwise nothing
 * is built. The resulting grid is kept so that it can be read afterwards.
 */
#include "ui/MapDialog.h"

#include <algorithm>
#include <limits>

#include "map/MapDataManager.h"
#include "platform/ui/Node.h"
#include "services/AudioManager.h"
#include "ui/DialogManager.h"
#include "ui/MapItem.h"
#include "ui/Widgets.h"

void MapDialog::Awake() {
    mMapItemPrefab = PropertyNode("mMapItemPrefab");
    mMapRoot = PropertyNode("mMapRoot");
}

void MapDialog::Start() { InitMap(); }

void MapDialog::ButtonEvent(const std::string& parameter) {
    if (AudioManager* audio = AudioManager::GetInstance()) audio->PlayDefaultClickSound();
    if (parameter == "Close") DialogManager::GetInstance().DestroyDialog(this, false);
}

void MapDialog::InitMap() {
    if (!mMapItemPrefab || !mMapRoot) return;
    const platform::ui::Vec2 cell = mMapItemPrefab->size;
    const auto& childMaps = MapDataManager::GetInstance().GetChildMapDatas();
    // Both limits start at the opposite extreme, so the first shown map replaces them whatever its
    // position.
    float minX = std::numeric_limits<float>::max(), maxX = std::numeric_limits<float>::lowest();
    float minY = minX, maxY = maxX;
    bool any = false;
    for (const ChildMapData& map : childMaps) {
        if (!map.showMiniMap) continue;
        any = true;
        minX = std::min(minX, static_cast<float>(map.position.x));
        maxX = std::max(maxX, static_cast<float>(map.position.x));
        minY = std::min(minY, static_cast<float>(map.position.y));
        maxY = std::max(maxY, static_cast<float>(map.position.y));
    }
    mGrid = Grid{};
    // With no child map to show the grid stays empty, 6 × 5.
    if (any) {
        // Each axis is decided by itself. Columns 2 to 4 span 3, so offX = ((2 + 6) - 5) * 0.5 - 2
        // = -0.5 and the cells stand at 1.5 to 3.5, with 1.5 free on either side. Columns 2 to 9
        // span 8, giving 10 columns and no offset.
        if ((maxX + 1) - minX <= MIN_COLUMNS) mGrid.offX = ((minX + MIN_COLUMNS) - (maxX + 1)) * 0.5f - minX;
        else mGrid.columns = static_cast<int>(maxX + 1);
        if ((maxY + 1) - minY <= MIN_ROWS) mGrid.offY = ((minY + MIN_ROWS) - (maxY + 1)) * 0.5f - minY;
        else mGrid.rows = static_cast<int>(maxY + 1);
    }
    mMapRoot->size = {cell.x * static_cast<float>(mGrid.columns), cell.y * static_cast<float>(mGrid.rows)};
    for (const ChildMapData& map : childMaps) {
        if (!map.showMiniMap) continue;
        platform::ui::Node* item = mMapRoot->AddChild(mMapItemPrefab->Clone());
        item->scale = {1, 1};
        item->Show();
        // Rows go downwards with increasing y, from the grid's top-left corner.
        item->localPosition = TopLeftCellPosition(mMapRoot->size, cell,
                                                  {static_cast<float>(map.position.x) + mGrid.offX,
                                                   static_cast<float>(map.position.y) + mGrid.offY});
        if (auto* mapItem = item->GetBehaviour<MapItem>()) mapItem->InitMapItem(map);
    }
}
