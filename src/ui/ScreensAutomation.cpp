/*
 * Exposes the main scene's screens to automation as one command that opens a dialog and one state
 * field that describes what is open. The state is gathered afresh from the dialog manager on each
 * request: open dialogs are looked up by template path, and small helpers turn each into JSON.
 * Nothing is cached here, so no dialog pointer outlives the call that fetched it.
 */
#include "ui/ScreensAutomation.h"

#include "map/StoryProgress.h"
#include "platform/AutomationChannel.h"
#include "platform/ui/Node.h"
#include "shell/Config.h"
#include "shell/Game.h"
#include "ui/BuildingUpGradeDialog.h"
#include "ui/DialogManager.h"
#include "ui/GameDialog.h"
#include "ui/MapDialog.h"
#include "ui/ShopDialog.h"
#include "ui/ShopItem.h"
#include "ui/WareHouseDialog.h"

using platform::Json;

namespace {

// The path is the dialog manager's key, so the file name must match the one the dialog was opened
// with. A missing dialog or one of another type comes out as null, which callers read as "not
// open".
template <typename T>
T* OpenDialog(const char* file) {
    return dynamic_cast<T*>(DialogManager::GetInstance().GetDialog(std::string(Config::DIALOG_PATH_ROOT) + file));
}

Json MainScreenState(const GameDialog& screen) {
    GameDialog::ShownValues shown = screen.Shown();
    platform::ui::Node* panel = screen.CurrentPanel();
    // Both branches are wrapped in Json so that an absent panel becomes a JSON null instead of a
    // text.
    return Json{{"select_index", screen.SelectIndex()},
                {"sliding", screen.IsSliding()},
                {"panel", panel ? Json(panel->Path()) : Json(nullptr)},
                {"battle_panel", screen.BattlePanel() ? Json(screen.BattlePanel()->Path()) : Json(nullptr)},
                {"goal", screen.GoalText()},
                {"shop_open", StoryProgress::IsShopOpen()},
                {"shown", {{"hp", shown.hp}, {"attack", shown.attack}, {"defense", shown.defense}, {"workman", shown.workman},
                           {"people", shown.people}}}};
}

// The warehouse page lives under the main screen while its tab is shown.
WareHouseDialog* FindWareHouse(platform::ui::Node& node) {
    // A hidden or destroyed node ends the search for its whole subtree, so a page below a hidden
    // tab is not found even if the page itself is active.
    if (!node.ActiveSelf() || node.IsDestroyed()) return nullptr;
    if (auto* page = node.GetBehaviour<WareHouseDialog>()) return page;
    for (const auto& child : node.Children())
        if (WareHouseDialog* page = FindWareHouse(*child)) return page;
    return nullptr;
}

Json WareHouseState(const WareHouseDialog& page) {
    return Json{{"income_time", page.IncomeTime()}, {"geting", page.IsGeting()}, {"rates", page.Rates()}};
}

Json UpgradeState(const BuildingUpGradeDialog& dialog) {
    const BuildingUpgrade& plan = dialog.Plan();
    // Indexed by the numeric value of the plan's state, so the texts must stay in the order of
    // that enum, and a new state needs a text here.
    static constexpr const char* kStates[] = {"upgradable", "max_level", "no_row"};
    Json costs = Json::array();
    for (const UpgradeCost& cost : plan.costs) {
        Json entry{{"need", cost.need}, {"own", cost.own}};
        // A cost carries either "prop" with the prop's id or "property" with the type's name,
        // never both; readers tell the kind of cost by the key present.
        if (cost.isProp) entry["prop"] = cost.propId;
        else entry["property"] = std::string(PlayerPropertyTypeName(cost.type));
        costs.push_back(std::move(entry));
    }
    return Json{{"building", plan.buildingId}, {"level", plan.level}, {"state", kStates[static_cast<int>(plan.state)]},
                {"enough", dialog.IsEnough()}, {"max_level", dialog.IsMaxLevel()}, {"costs", costs}};
}

// The goods the open shop shows, as a player sees them: the prop pictured, its name, price and lot.
void AddShopProducts(platform::ui::Node& node, Json& products) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    if (auto* item = node.GetBehaviour<ShopItem>()) {
        const StaticData::Static_Shop_t& row = item->ShopData();
        products.push_back({{"path", node.Path()}, {"id", row.id}, {"prop", row.propId}, {"name", row.productName},
                            {"price", row.price}, {"count", row.count}});
        // A goods item is a leaf of this walk; its children are not searched for further items.
        return;
    }
    for (const auto& child : node.Children()) AddShopProducts(*child, products);
}

Json ScreensState() {
    // Every key is present from the start, so a closed screen reads as null. An open shop without
    // visible goods differs from that: it gives an empty product list.
    Json state{{"main", nullptr}, {"warehouse", nullptr}, {"upgrade", nullptr}, {"map_dialog", nullptr}, {"shop", nullptr}};
    if (auto* shop = OpenDialog<ShopDialog>("ShopDialog.prefab"); shop && shop->GetNode()) {
        Json products = Json::array();
        AddShopProducts(*shop->GetNode(), products);
        state["shop"] = {{"products", std::move(products)}};
    }
    if (auto* screen = OpenDialog<GameDialog>("GameDialog.prefab")) {
        state["main"] = MainScreenState(*screen);
        // The warehouse page is searched below the main screen, so its state stays null whenever
        // the main screen is not open.
        if (platform::ui::Node* node = screen->GetNode())
            if (WareHouseDialog* page = FindWareHouse(*node)) state["warehouse"] = WareHouseState(*page);
    }
    if (auto* upgrade = OpenDialog<BuildingUpGradeDialog>("BuildingUpGradeDialog.prefab")) state["upgrade"] = UpgradeState(*upgrade);
    if (auto* map = OpenDialog<MapDialog>("MapDialog.prefab")) {
        const MapDialog::Grid& grid = map->GetGrid();
        state["map_dialog"] = {{"columns", grid.columns}, {"rows", grid.rows}, {"off_x", grid.offX}, {"off_y", grid.offY}};
    }
    return state;
}

}  // namespace

void RegisterScreensAutomation(Game& game) {
    auto& automation = game.App().Automation();
    automation.AddCommand("ui_open_dialog", [](const Json& request) {
        std::string name = platform::RequireString(request, "dialog");
        // A bare name such as "MapDialog.prefab" is put under the dialog root; a name containing a
        // slash is taken as the full path.
        std::string path = name.find('/') == std::string::npos ? std::string(Config::DIALOG_PATH_ROOT) + name : name;
        std::optional<DialogParameters> parameters;
        if (request.contains("parameters")) {
            const Json& given = request["parameters"];
            if (!given.is_object()) throw platform::AutomationError("parameters must be an object of texts");
            // Created before the loop so that an empty object passes an empty set of parameters,
            // while a request without the key passes none at all. A wrong type throws before the
            // dialog is created.
            parameters.emplace();
            for (const auto& [key, value] : given.items()) {
                if (!value.is_string()) throw platform::AutomationError("parameter " + key + " must be a text");
                (*parameters)[key] = value.get<std::string>();
            }
        }
        DialogManager::GetInstance().CreateDialog(path, std::move(parameters));
        // Asked of the manager afterwards, so the reply tells whether the dialog is really there
        // and not just that it was requested.
        bool open = DialogManager::GetInstance().IsDialogExist(path);
        return Json{{"key", path}, {"open", open}};
    });
    automation.AddStateField("screens", ScreensState);
}
