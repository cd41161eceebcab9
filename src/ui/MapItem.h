#pragma once
// One cell of the world map: a child map's frame (entered or not), its four sides (open exits of
// the current child map, closed sides), the current-position marker and the boss marker.
#include <vector>

#include "map/MapData.h"
#include "platform/ui/Behaviour.h"

class MapItem : public platform::ui::Behaviour {
public:
    void Awake() override;

    void InitMapItem(const ChildMapData& map);
    void SetSpriteDir(bool isCurMap, bool isExplore, bool open, platform::ui::Node* image);

private:
    platform::ui::Node* SelfIcon = nullptr;
    platform::ui::Node* MonsterIcon = nullptr;
    std::vector<platform::ui::Node*> FramgeBgs;
    platform::ui::Node* ImageTop = nullptr;
    platform::ui::Node* ImageBottom = nullptr;
    platform::ui::Node* ImageLeft = nullptr;
    platform::ui::Node* ImageRight = nullptr;
};
