/*
 * Builds and maintains the view of one child map: fixed blocks, elements with their controllers,
 * and fillers over the free cells. InitChidMap creates the blocks and elements from the map data
 * and records the blocks' cells. Later changes only raise flags, and Update then recomputes the
 * fillers and refreshes texts once per frame. AutoFillBlock combines the fixed cells with those of
 * the shown elements, so hiding an element lets filler grow over its place. Filler nodes are
 * pooled and reused between passes.
 */
#include "play/ChildMapController.h"

#include <algorithm>

#include "data/StaticDataInterface.h"
#include "platform/Log.h"
#include "platform/ui/Node.h"
#include "play/ElementControllerBase.h"
#include "play/ElementControllerFactory.h"
#include "play/PlayViews.h"
#include "shell/Config.h"
#include "shell/MapConstant.h"

namespace {
// GetId returns a reference, so the empty id needs an object that outlives the call.
const std::string kNoId;
constexpr float kGap = 2.0f;
}  // namespace

void ChildMapController::Awake() {
    if (!Property("mBlockTemplate").empty()) mBlockTemplate = PropertyNode("mBlockTemplate");
}

std::shared_ptr<platform::ui::Node> ChildMapController::MakeElementView(const std::string& templatePath) const {
    std::shared_ptr<platform::ui::Node> view = PlayViews::Instantiate(templatePath);
    // An element without a usable template still gets a bare node, so its controller has something
    // to live on.
    if (!view) view = platform::ui::Node::Create("Element");
    return view;
}

std::shared_ptr<platform::ui::Node> ChildMapController::MakeBlockView() const {
    std::shared_ptr<platform::ui::Node> view = mBlockTemplate ? mBlockTemplate->Clone() : platform::ui::Node::Create();
    // A clone can take over the template's hidden state, so it is shown explicitly.
    view->Show();
    return view;
}

void ChildMapController::ApplyMapLook(const std::string& mapId) {
    const StaticData::Static_MapLook_t* look = StaticDataInterface::MapLookInfo().GetLook(mapId);
    if (!look) return;
    const std::string root = Config::IMAGE_PATH_ROOT;
    if (platform::ui::Image* ground = GetNode()->GetImage()) ground->SetSpritePath(root + look->ground + ".png");
    // The image is set on the template itself, which is why InitChidMap calls this before it
    // clones any block.
    if (platform::ui::Image* block = mBlockTemplate ? mBlockTemplate->GetImage() : nullptr)
        block->SetSpritePath(root + look->filler + ".png");
}

const std::string& ChildMapController::GetId() const { return mChildMapData && mChildMapData->id ? *mChildMapData->id : kNoId; }

// Takes cells counted from the top left and gives a centre relative to the middle of the node,
// with y pointing up. On a 2100 x 2700 node a cell is 100 x 100, so x = 0, y = 0, w = 2, h = 1
// lands at (-950, 1300). The size is kGap smaller than the cells, leaving a thin space between
// neighbours.
void ChildMapController::PlaceView(platform::ui::Node& view, float x, float y, float w, float h) const {
    platform::ui::Node* node = GetNode();
    platform::ui::Vec2 size = node ? node->size : platform::ui::Vec2{};
    view.localPosition = {mCellBlockWidth * (x + w * 0.5f) - size.x * 0.5f,
                          mCellBlockHeight * ((static_cast<float>(MapConstant::MAP_HEIGHT_COUNT) - y) - h * 0.5f) - size.y * 0.5f};
    view.size = {w * mCellBlockWidth - kGap, h * mCellBlockHeight - kGap};
    view.scale = {1, 1};
}

void ChildMapController::InitChidMap(std::shared_ptr<const MapData> map, const ChildMapData& childMapData, MapController* mapController) {
    platform::ui::Node* node = GetNode();
    if (!node) return;
    mMapData = std::move(map);
    mMapController = mapController;
    mCellBlockWidth = node->size.x / static_cast<float>(MapConstant::MAP_WIDTH_COUNT);
    mCellBlockHeight = node->size.y / static_cast<float>(MapConstant::MAP_HEIGHT_COUNT);
    // Only the address is kept, so childMapData must outlive its use here; holding mMapData keeps
    // it alive if it belongs to that map.
    mChildMapData = &childMapData;
    ApplyMapLook(mMapData && mMapData->id ? *mMapData->id : kNoId);
    mDisableFillStatus = FillGrid{};
    mElementCtrls.clear();
    mBlockViews.clear();
    if (!childMapData.elements) return;

    ElementControllerFactory& factory = ElementControllerFactory::GetInstance();
    for (const std::shared_ptr<ElementDataBase>& element : *childMapData.elements) {
        if (!element) continue;
        auto typeValue = static_cast<int32_t>(element->type);
        // Checked before the value is used to choose a template or a controller.
        if (typeValue < 0 || typeValue > static_cast<int32_t>(ElementType::ADVERTISING)) {
            platform::LogWarning("Invaild element type" + std::to_string(typeValue));
            continue;
        }
        const std::string id = element->id.value_or("");
        // Blocks have no entry in mElementCtrls and may share ids. A missing id counts as an empty
        // one, so of several elements without an id only the first is kept.
        if (element->type != ElementType::NONE && GetElement(id)) {
            platform::LogWarning("元素ID重复，保留第一个:" + id);
            continue;
        }
        std::shared_ptr<platform::ui::Node> view =
            element->type == ElementType::NONE ? MakeBlockView() : MakeElementView(factory.TemplatePath(element->type));
        view->SetName(element->type == ElementType::NONE ? "Block_" + id : "Element_" + id);
        const MapRect& rect = element->rect;
        if (rect.x < 0 || rect.y < 0)
            platform::LogWarning("元素区域超出地图，已截取:" + id + " (" + std::to_string(rect.x) + "," + std::to_string(rect.y) + ")");
        PlaceView(*view, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width), static_cast<float>(rect.height));
        node->AddChild(view);
        if (element->type == ElementType::NONE) {
            // These cells stay taken for as long as this map is set up; cells of elements are
            // added afresh in each AutoFillBlock pass.
            SetFillStatus(mDisableFillStatus, rect);
            mBlockViews.emplace_back(view.get(), rect);
            continue;
        }
        // A kind's template may carry its controller already; otherwise the factory makes it.
        std::shared_ptr<ElementControllerBase> controller;
        if (auto* own = view->GetBehaviour<ElementControllerBase>())
            controller = std::static_pointer_cast<ElementControllerBase>(own->shared_from_this());
        else {
            controller = factory.Create(element->type);
            view->AddBehaviour(controller, "ElementController");
        }
        // Attached first, so the controller already knows its map and child map when InitElement
        // runs.
        controller->Attach(mapController, this);
        controller->InitElement(element);
        mElementCtrls.emplace_back(id, std::move(controller));
    }
    // Blocks may follow elements in the data and would then come later among the siblings.
    RaiseElementViews();
}

// Moves the views behind all other siblings one by one in list order, which keeps the elements'
// order among themselves.
void ChildMapController::RaiseElementViews() {
    for (const auto& entry : mElementCtrls)
        if (platform::ui::Node* view = entry.second->GetNode()) view->SetAsLastSibling();
}

// The pointer is borrowed from mElementCtrls; RemoveElement or a new InitChidMap can end its life.
ElementControllerBase* ChildMapController::GetElement(const std::string& elementId) const {
    for (const auto& [id, controller] : mElementCtrls)
        if (id == elementId) return controller.get();
    return nullptr;
}

void ChildMapController::Update(float) {
    if (mShouldUpdateFiilBlock) {
        // Cleared before the work, so a request raised while it runs is kept for the next frame.
        // Several requests within one frame cost a single pass.
        mShouldUpdateFiilBlock = false;
        AutoFillBlock();
    }
    if (mShouldUpdateRefreshElementText) {
        mShouldUpdateRefreshElementText = false;
        RefreshElementText();
    }
}

void ChildMapController::AutoFillBlock() {
    platform::ui::Node* node = GetNode();
    if (!node || !mChildMapData) return;
    bool fill = !mChildMapData->isFillAround;
    mFillScratch = mDisableFillStatus;
    for (const auto& entry : mElementCtrls) {
        const ElementControllerBase& controller = *entry.second;
        platform::ui::Node* view = controller.GetNode();
        // Only elements whose view is active hold their cells; the cells of a hidden one count as
        // free.
        if (view && view->ActiveSelf()) SetFillStatus(mFillScratch, controller.GetElementData().rect);
    }
    // Solid cells are the fixed blocks plus, when filling, the cells about to be filled. A cell
    // held only by a shown element is not solid, so a block beside it gets an edge there. This
    // grid must be ready before the first FitBlock, which reads it.
    for (int32_t x = 0; x < MapConstant::MAP_WIDTH_COUNT; ++x)
        for (int32_t y = 0; y < MapConstant::MAP_HEIGHT_COUNT; ++y)
            mMassScratch[x][y] = mDisableFillStatus[x][y] || (fill && !mFillScratch[x][y]);
    // Fixed blocks are refitted too, because a filler appearing or vanishing next to one changes
    // its open sides.
    for (const auto& [view, rect] : mBlockViews) FitBlock(*view, rect);
    // A set isFillAround means no fillers are made: free cells stay empty.
    if (!fill) return;
    ::AutoFillBlock(mFillScratch, mFillBlocks);

    const size_t pooled = mFillerPool.size();
    size_t total = std::max(mFillBlocks.size(), pooled);
    // Filler i always shows mFillBlocks[i], a pairing FillAutomationState relies on. With 5 pooled
    // and 3 needed, 0 to 2 are reused and 3 and 4 hidden; with 7 needed, two are created.
    for (size_t i = 0; i < total; ++i) {
        if (i >= mFillBlocks.size()) {
            mFillerPool[i]->Hide();
            continue;
        }
        if (i >= mFillerPool.size()) {
            std::shared_ptr<platform::ui::Node> filler = MakeBlockView();
            filler->SetName("Filler");
            // The pool holds plain pointers; the nodes belong to the child map's node as its
            // children.
            mFillerPool.push_back(node->AddChild(filler));
        }
        platform::ui::Node* filler = mFillerPool[i];
        filler->Show();
        FitBlock(*filler, mFillBlocks[i]);
    }
    // New fillers were added after the elements and would sit over them; reused ones keep their
    // place, so nothing moves then.
    if (mFillerPool.size() > pooled) RaiseElementViews();
}

void ChildMapController::FitBlock(platform::ui::Node& view, const MapRect& rect) const {
    using namespace platform::ui;
    PlaceView(view, static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.width), static_cast<float>(rect.height));
    // Replaces the size from PlaceView with the full cell size, so adjoining blocks meet without
    // the gap.
    view.size = {static_cast<float>(rect.width) * mCellBlockWidth, static_cast<float>(rect.height) * mCellBlockHeight};
    Image* image = view.GetImage();
    if (!image) return;
    OpenSides open = OpenSidesOf(mMassScratch, rect);
    image->tileEdges = (open.left ? kTileLeft : 0u) | (open.top ? kTileTop : 0u) | (open.right ? kTileRight : 0u) |
                       (open.bottom ? kTileBottom : 0u);
    // The offset follows the position in the grid, so the pattern can run on across neighbouring
    // blocks. At a cell width of 100, a block at x = 3 starts 300 into it.
    image->tileOffset = {static_cast<float>(rect.x) * mCellBlockWidth, static_cast<float>(rect.y) * mCellBlockHeight};
}

void ChildMapController::RefreshElementText() {
    for (const auto& entry : mElementCtrls) entry.second->RefreshText();
}

void ChildMapController::OnPlayerEnter() {
    // Elements react first; the fill and the texts follow in the next Update and see the result.
    for (const auto& entry : mElementCtrls) entry.second->OnPlayerEnterChildMap();
    mShouldUpdateFiilBlock = true;
    mShouldUpdateRefreshElementText = true;
}

void ChildMapController::OnPlayerLeave() {
    for (const auto& entry : mElementCtrls) entry.second->OnPlayerLeaveChildMap();
}

void ChildMapController::UpdateCoolDownStates() {
    for (const auto& entry : mElementCtrls) entry.second->UpdateCoolDownState();
}

void ChildMapController::UpdateElementActiveState() {
    bool changed = false;
    // UpdateActiveState stands on the left so that it runs for every element; the other way round,
    // the first change would skip the rest.
    for (const auto& entry : mElementCtrls) changed = entry.second->UpdateActiveState() || changed;
    if (changed) mShouldUpdateFiilBlock = true;
    mShouldUpdateRefreshElementText = true;
}

bool ChildMapController::ElementMonsterAllDead() const {
    // Without this condition on the map the answer is true whatever monsters are left. With it,
    // only living monsters that are active count against it.
    if (!mChildMapData || !mChildMapData->isAllMonsterDead) return true;
    return std::none_of(mElementCtrls.begin(), mElementCtrls.end(), [](const auto& entry) {
        const ElementControllerBase& element = *entry.second;
        return element.GetElementType() == ElementType::MONSTER && !element.IsDead && element.IsElementActive();
    });
}

void ChildMapController::ChangeElementPosition(const EventItemChangePosition& changeData) {
    for (const auto& [id, controller] : mElementCtrls) {
        // A change without an element id matches nothing. The position is in cells, and the size
        // still comes from the element's own rect.
        if (!changeData.elementID || id != *changeData.elementID) continue;
        if (platform::ui::Node* view = controller->GetNode()) {
            const MapRect& rect = controller->GetElementData().rect;
            PlaceView(*view, static_cast<float>(changeData.position.x), static_cast<float>(changeData.position.y),
                      static_cast<float>(rect.width), static_cast<float>(rect.height));
        }
    }
}

void ChildMapController::RemoveElement(const std::string& elementId) {
    auto it = std::find_if(mElementCtrls.begin(), mElementCtrls.end(), [&](const auto& entry) { return entry.first == elementId; });
    if (it == mElementCtrls.end()) {
        platform::LogWarning("未找到元素:" + elementId);
        return;
    }
    // Keeps the controller alive past the erase, since its view and type are still needed below.
    std::shared_ptr<ElementControllerBase> removed = std::move(it->second);
    mElementCtrls.erase(it);
    if (platform::ui::Node* view = removed->GetNode()) view->Destroy();
    if (removed->GetElementType() != ElementType::MONSTER) return;
    // Counts any monster still in the list, dead or inactive ones included, unlike
    // ElementMonsterAllDead. Removing something other than a monster never reaches this point.
    bool monsterLeft = std::any_of(mElementCtrls.begin(), mElementCtrls.end(),
                                   [](const auto& entry) { return entry.second->GetElementType() == ElementType::MONSTER; });
    if (!monsterLeft)
        for (const auto& entry : mElementCtrls) entry.second->OnAllMonsterClear();
}

void ChildMapController::RestAllElement() {
    for (const auto& entry : mElementCtrls) entry.second->ResetElement();
}

void ChildMapController::FillAutomationState(platform::Json& state) const {
    platform::ui::Node* node = GetNode();
    state["id"] = GetId();
    state["shown"] = node && node->ActiveSelf();
    state["fill_around"] = mChildMapData && mChildMapData->isFillAround;
    platform::Json elements = platform::Json::array();
    for (const auto& entry : mElementCtrls) {
        platform::Json element = platform::Json::object();
        entry.second->FillAutomationState(element);
        elements.push_back(std::move(element));
    }
    state["elements"] = std::move(elements);
    platform::Json blocked = platform::Json::array();
    for (int32_t x = 0; x < MapConstant::MAP_WIDTH_COUNT; ++x)
        for (int32_t y = 0; y < MapConstant::MAP_HEIGHT_COUNT; ++y)
            if (mDisableFillStatus[x][y]) blocked.push_back({x, y});
    state["blocked_cells"] = std::move(blocked);
    platform::Json fillers = platform::Json::array();
    for (size_t i = 0; i < mFillerPool.size(); ++i)
        if (mFillerPool[i]->ActiveSelf()) {
            // Indexing is valid because AutoFillBlock hides each pooled filler beyond the current
            // block count.
            const MapRect& rect = mFillBlocks[i];
            fillers.push_back({rect.x, rect.y, rect.width, rect.height});
        }
    state["fillers"] = std::move(fillers);
    state["filler_pool"] = mFillerPool.size();
}
