#pragma once
// One child map: the views of its elements placed on the 21 x 27 grid, its element controllers,
// the player's arrival and departure fanned out to them, and the filler blocks over every cell
// that no shown element uses. A behaviour on the child map's view; its per-frame step (the
// requested fill and text refresh) runs only while the child map is shown.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "map/EventData.h"
#include "map/MapData.h"
#include "platform/AutomationChannel.h"
#include "platform/ui/Behaviour.h"
#include "play/BlockFiller.h"

namespace platform::ui {
class Node;
}
class ElementControllerBase;
class MapController;

class ChildMapController : public platform::ui::Behaviour {
public:
    static constexpr const char* kTemplate = "Assets/UI/Prefab/ChildMapController.prefab";

    void Awake() override;
    void Update(float dt) override;

    // Builds the child map once, right after its view was created; map keeps the data alive.
    void InitChidMap(std::shared_ptr<const MapData> map, const ChildMapData& childMapData, MapController* mapController = nullptr);
    void AutoFillBlock();
    void RefreshElementText();
    void OnPlayerEnter();
    void OnPlayerLeave();
    // Every element's running cool-down catches up with the world clock, as on arrival.
    void UpdateCoolDownStates();
    void UpdateElementActiveState();
    // Whether travel may leave as far as monsters are concerned. A monster switched off by an
    // earlier visit counts as dead.
    bool ElementMonsterAllDead() const;
    void ChangeElementPosition(const EventItemChangePosition& changeData);
    bool EnterMainCity() const { return mChildMapData && mChildMapData->enterMainCity; }
    void RemoveElement(const std::string& elementId);
    void RestAllElement();

    // Places a view on the grid: column x, row y from the top, w x h cells, 2 units apart.
    void PlaceView(platform::ui::Node& view, float x, float y, float w, float h) const;

    const ChildMapData& GetChildMapData() const { return *mChildMapData; }
    const std::string& GetId() const;
    ElementControllerBase* GetElement(const std::string& elementId) const;
    const std::vector<std::pair<std::string, std::shared_ptr<ElementControllerBase>>>& GetElements() const { return mElementCtrls; }
    size_t FillerPoolSize() const { return mFillerPool.size(); }
    void FillAutomationState(platform::Json& state) const;

private:
    std::shared_ptr<platform::ui::Node> MakeElementView(const std::string& templatePath) const;
    // The ground and the block pieces of the map's look (the map-look table), over the template's.
    void ApplyMapLook(const std::string& mapId);
    // Places a blocked cell's or filler's view over its whole cells and sets its tiling to go on
    // from its neighbours', with the border drawn only where it meets no other block (mMassScratch).
    void FitBlock(platform::ui::Node& view, const MapRect& rect) const;
    // Draws the element views over the blocks and fillers, so that a name running past its
    // element's sides is not covered by the block next to it.
    void RaiseElementViews();
    // A blocked cell or filler block: a clone of the template's block.
    std::shared_ptr<platform::ui::Node> MakeBlockView() const;

    platform::ui::Node* mBlockTemplate = nullptr;
    std::shared_ptr<const MapData> mMapData;
    const ChildMapData* mChildMapData = nullptr;
    MapController* mMapController = nullptr;
    // In the order of the child map's element list; small enough to search in order.
    std::vector<std::pair<std::string, std::shared_ptr<ElementControllerBase>>> mElementCtrls;
    float mCellBlockWidth = 0;
    float mCellBlockHeight = 0;
    FillGrid mDisableFillStatus{};
    FillGrid mFillScratch{};
    FillGrid mMassScratch{};  // the cells drawn as blocks: blocked cells, and free cells under fillers
    std::vector<std::pair<platform::ui::Node*, MapRect>> mBlockViews;
    FillBlocks mFillBlocks;
    std::vector<platform::ui::Node*> mFillerPool;
    bool mShouldUpdateFiilBlock = false;
    bool mShouldUpdateRefreshElementText = false;
};
