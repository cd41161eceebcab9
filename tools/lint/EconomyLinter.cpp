/*
 * Compares what the content gives with what it asks for. Run first walks the maps and tables to
 * fill four id sets (props given, props used, rewards named, buildings opened); the prop and
 * building checks then look up each table row in them. The shop check walks the events again for
 * one switch instead. The sets only grow, so a second Run on the same object would start with the
 * ids of the first.
 */
#include "EconomyLinter.h"

#include <vector>

#include "TableLinter.h"
#include "data/StaticDataInterface.h"
#include "data/StaticTableLoader.h"
#include "map/EventItemTree.h"
#include "shell/Utils.h"

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    Utils::ParseStrings(text, items, ';');
    return items;
}

}  // namespace

void EconomyLinter::Run() {
    mMaps.ForEachElement([this](const std::string&, const ElementDataBase& element) { CollectElement(element); });
    mMaps.ForEachEvent([this](const EventData& event) { CollectEvent(event); });
    // Has to follow the two walks: it looks up the reward ids that CollectElement stored, and
    // before them it would find none, leaving props that come only from rewards as not given.
    CollectTables();
    CheckProps();
    CheckBuildings();
    CheckShop();
}

// Sorts an element's prop references into given and used. Tap rewards are stored by reward id
// only, because their props stand in the reward table and CollectTables resolves them later.
void EconomyLinter::CollectElement(const ElementDataBase& element) {
    for (const auto* reward : {&element.everyTapRewordId, &element.finishedTapRewordId})
        if (*reward && !(*reward)->empty()) mRewards.insert(**reward);
    CollectCondition(element.showCondition);
    if (auto* collection = dynamic_cast<const ElementDataCollection*>(&element)) {
        // A resource spot takes its prop from the player at each gathering.
        if (collection->propId && collection->propCount > 0) mUsed.insert(*collection->propId);
    } else if (auto* product = dynamic_cast<const ElementDataProduct*>(&element)) {
        // The product's own prop counts as given, while its three numbers count as uses only where
        // CollectOperand finds that one reads a held prop.
        if (product->propId && !product->propId->empty()) mGiven.insert(*product->propId);
        CollectOperand(product->getCount);
        CollectOperand(product->spendNumber);
        CollectOperand(product->pamarNumber);
    }
}

void EconomyLinter::CollectEvent(const EventData& event) {
    CollectCondition(event.execCondition);
    ForEachEventItem(event.events, [this](const EventItemBase& item) { CollectItem(item); });
}

// Classifies a single step. Lists nested in branches are not followed here, since ForEachEventItem
// visits their items itself; following them too would only repeat work.
void EconomyLinter::CollectItem(const EventItemBase& item) {
    if (auto* prop = dynamic_cast<const EventItemOperationProp*>(&item)) {
        // REDUCE alone marks the prop as used; any other operator marks it as given.
        if (prop->porpId) (prop->operatorType == OperatorType::REDUCE ? mUsed : mGiven).insert(*prop->porpId);
        CollectOperand(prop->operatorNumber);
    } else if (auto* commit = dynamic_cast<const EventItemCommitPropBranch*>(&item)) {
        // An option's key is taken as the prop id being offered, and an option without a key asks
        // for nothing.
        if (commit->options)
            for (const OptionItem& option : *commit->options)
                if (option.optionKey && !option.optionKey->empty()) mUsed.insert(*option.optionKey);
    } else if (auto* upgrade = dynamic_cast<const EventItemUpgrade*>(&item)) {
        if (upgrade->upgradeId) mOpened.insert(*upgrade->upgradeId);
    } else if (auto* branch = dynamic_cast<const EventItemConditionBranch*>(&item)) {
        CollectCondition(branch->condition);
    } else if (auto* judge = dynamic_cast<const EventItemConditionSwitch*>(&item)) {
        if (judge->judgeItems)
            for (const JudgeItem& entry : *judge->judgeItems)
                if (entry.parameters) {
                    CollectOperand(entry.parameters->leftNumber);
                    CollectOperand(entry.parameters->rightNumber);
                }
    } else if (auto* parameter = dynamic_cast<const EventItemOperationParameter*>(&item)) {
        CollectOperand(parameter->opertorNumber);
    } else if (auto* property = dynamic_cast<const EventItemOperationPlayerProperty*>(&item)) {
        CollectOperand(property->operatorNumber);
    }
}

void EconomyLinter::CollectCondition(const std::optional<Condition>& condition) {
    if (!condition || !condition->parameters) return;
    for (const OperatorNumberCondition& comparison : *condition->parameters) {
        // Both sides are read because the held count may stand on either one: "held count against
        // 3" and "3 against held count" both mark the prop as used.
        CollectOperand(comparison.leftNumber);
        CollectOperand(comparison.rightNumber);
    }
}

// A condition or a number that reads how many of a prop the player holds makes the prop matter.
void EconomyLinter::CollectOperand(const std::optional<OperatorNumber>& operand) {
    // Only the reference matters, not the amount or the comparison: a condition that the player
    // holds 0 of a prop still marks it as used. Operands of other types are ignored.
    if (operand && operand->operatorNumberType == OperatorNumberType::PROP && operand->propID) mUsed.insert(*operand->propID);
}

// Adds the table side of the balance. If an element names a reward whose prop cell is "a;b", both
// a and b become given; reward rows that no element names add nothing, and a named id without a
// row is skipped. Shop goods and upgrade costs are taken from all rows.
void EconomyLinter::CollectTables() {
    for (const std::string& id : mRewards)
        if (const auto* reward = StaticDataInterface::RewardInfo().GetData(id))
            for (std::string& prop : Split(reward->propIds)) mGiven.insert(std::move(prop));
    for (const auto& row : StaticDataInterface::ShopInfo().GetAllData()) mGiven.insert(row.propId);
    const StaticUpGrade& upgrades = StaticDataInterface::UpGradeInfo();
    for (int i = 0; i < upgrades.GetDataCount(); ++i)
        for (std::string& prop : Split(upgrades.GetDataByIndex(i).spendPropIds)) mUsed.insert(std::move(prop));
}

// Each prop falls into one of four cases: given and used is silent, used only is an error, given
// only is one warning, and neither is two warnings, because the test for use stands apart from the
// first pair.
void EconomyLinter::CheckProps() {
    const std::string file = TableFile("Prop");
    for (const auto& [id, row] : StaticDataInterface::PropInfo().GetAllData()) {
        // A prop that something asks for but nothing gives is a requirement no player can meet.
        if (!mGiven.count(id) && mUsed.count(id))
            mReport.Error(file,
                          "nothing gives the prop, yet something asks for it: no reward an element names, stall, shop "
                          "good or prop step adds it",
                          "id " + id);
        else if (!mGiven.count(id))
            mReport.Warning(file,
                            "nothing gives the prop: no reward an element names, stall, shop good or prop step adds it",
                            "id " + id);
        if (!mUsed.count(id))
            mReport.Warning(file,
                            "nothing uses the prop: no upgrade cost, resource spot, offering, condition or prop step takes "
                            "or reads it",
                            "id " + id);
    }
}

void EconomyLinter::CheckBuildings() {
    const std::string file = TableFile("Upgrade");
    const StaticUpGrade& upgrades = StaticDataInterface::UpGradeInfo();
    std::set<std::string> reported;
    for (int i = 0; i < upgrades.GetDataCount(); ++i) {
        const std::string& id = upgrades.GetDataByIndex(i).id;
        // Several rows may share an id, and insert reports true only the first time, so three
        // unopened rows of one building give one warning.
        if (!mOpened.count(id) && reported.insert(id).second)
            mReport.Warning(file, "no UPGRADE step opens the building's upgrade dialog, so it stays at level 1", "id " + id);
    }
}

// The shop opens when a step turns on the global switch that Config SHOP_OPEN_SWITCH_KEY names.
void EconomyLinter::CheckShop() {
    const std::string file = TableFile("Shop");
    const std::string key = StaticDataInterface::ConfigInfo().GetString("SHOP_OPEN_SWITCH_KEY");
    int32_t switchKey = 0;
    bool opens = false;
    // When the key does not parse as a number, no event is walked and opens stays false, so every
    // shop good gets the warning.
    if (ParseTableInt(key, switchKey))
        mMaps.ForEachEvent([&](const EventData& event) {
            ForEachEventItem(event.events, [&](const EventItemBase& item) {
                auto* turn = dynamic_cast<const EventItemOperationGlobalSwitch*>(&item);
                // Once a step matches, later steps cannot undo it. The type is compared as well as
                // the class, and a step that sets the switch to off does not count.
                opens = opens || (turn && turn->type == EventType::OPERATION_GLOBAL_SWITCH && turn->key == switchKey && turn->value);
            });
        });
    if (opens) return;
    // Tells an absent key from an unused one: with key 12 the reason reads "no step turns on
    // global switch 12".
    const std::string why = key.empty() ? "Config has no SHOP_OPEN_SWITCH_KEY" : "no step turns on global switch " + key;
    for (const auto& row : StaticDataInterface::ShopInfo().GetAllData())
        mReport.Warning(file, "nothing opens the shop (" + why + "), so the good can never be bought", "id " + row.id);
}
