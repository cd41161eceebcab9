/*
 * Fills one world map cell from its child map's data and the player's progress. InitMapItem works
 * out whether the cell is the current map and whether it was entered, then passes both to
 * SetSpriteDir for each of the four sides, along with that side's bit from the move mask. Awake
 * has to have looked up the nodes before.
 */
#include "ui/MapItem.h"

#include <algorithm>

#include "map/MapDataManager.h"
#include "map/MapEnums.h"
#include "platform/ui/Node.h"
#include "player/UserModel.h"
#include "shell/Config.h"
#include "ui/EngineHelper.h"
#include "ui/Widgets.h"

using platform::ui::Node;

namespace {
void ShowSprite(Node* node, const char* name) {
    if (node && node->GetImage()) EngineHelper::UpdateSprite(std::string(Config::IMAGE_PATH_ROOT) + name, *node->GetImage());
}
}  // namespace

void MapItem::Awake() {
    SelfIcon = PropertyNode("SelfIcon");
    MonsterIcon = PropertyNode("MonsterIcon");
    FramgeBgs = PropertyNodeList(*this, "FramgeBgs");
    ImageTop = PropertyNode("ImageTop");
    ImageBottom = PropertyNode("ImageBottom");
    ImageLeft = PropertyNode("ImageLeft");
    ImageRight = PropertyNode("ImageRight");
}

void MapItem::InitMapItem(const ChildMapData& map) {
    const std::string id = map.id.value_or("");
    bool isCurMap = id == MapDataManager::GetInstance().GetChildMapId();
    if (SelfIcon) SelfIcon->SetActive(isCurMap);
    UserModel& user = UserModel::GetInstance();
    // Entered child maps are listed per map, so the lookup goes by the current map first; without
    // an entry for it, the cell counts as not entered.
    auto explored = user.exploreMapIDs.find(user.curMapId);
    bool isExplore = explored != user.exploreMapIDs.end() &&
                     std::find(explored->second.begin(), explored->second.end(), id) != explored->second.end();
    for (Node* frame : FramgeBgs) ShowSprite(frame, isExplore ? "map002.png" : "map001.png");
    if (MonsterIcon) MonsterIcon->SetActive(map.isShowBoss);
    auto open = [&map](MoveMask side) { return (map.moveMask & static_cast<int32_t>(side)) != 0; };
    SetSpriteDir(isCurMap, isExplore, open(MoveMask::TOP), ImageTop);
    SetSpriteDir(isCurMap, isExplore, open(MoveMask::LEFT), ImageLeft);
    SetSpriteDir(isCurMap, isExplore, open(MoveMask::RIGHT), ImageRight);
    SetSpriteDir(isCurMap, isExplore, open(MoveMask::BOTTOM), ImageBottom);
}

// A closed side is drawn on every cell, in the sprite for entered or not entered, while an open
// side of another cell is hidden.
void MapItem::SetSpriteDir(bool isCurMap, bool isExplore, bool open, Node* image) {
    if (!image) return;
    if (open) {
        // An exit is drawn only on the current child map.
        image->SetActive(isCurMap);
        if (isCurMap) ShowSprite(image, "map008.png");
    } else {
        ShowSprite(image, isExplore ? "map010.png" : "map009.png");
    }
    // Done after the sprite is chosen, since the size follows from the sprite.
    if (image->GetImage()) image->GetImage()->SetNativeSize(*image);
}
