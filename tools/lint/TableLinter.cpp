/*
 * Loads the static tables into the shared StaticDataInterface, then reads them back row by row to
 * check values, list lengths, references between tables, and the files and texts the rows name.
 * The load has to come first, because the later checks take their rows from those shared tables
 * and the text checks look up the texts table. A table that is missing or fails to load is
 * reported without stopping the run, so the remaining checks still go over what the tables hold.
 * Findings go to the report under the table's file and the row's id or level.
 */
#include "TableLinter.h"

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "LintLogCapture.h"
#include "data/StaticDataInterface.h"
#include "data/StaticTableLoader.h"
#include "platform/FileSystem.h"
#include "shell/Config.h"
#include "shell/PlayerPropertyType.h"
#include "shell/Utils.h"

namespace {

std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    Utils::ParseStrings(text, items, ';');
    return items;
}

std::string Id(const std::string& id) { return "id " + id; }

}  // namespace

// The path has no leading root: LoadTables puts the root in front to test that the file exists,
// while the reports use the path as it is.
std::string TableFile(const std::string& table) { return std::string(Config::STATIC_DATA_ROOT) + table + ".csv"; }

void TableLinter::Run(const std::string& root) {
    LoadTables(root);
    CheckConfig();
    CheckResources();
    CheckPropsAndShop();
    CheckRewardsAndBuffs();
    CheckUpgrades();
    CheckLevelsWorkersTexts();
}

void TableLinter::LoadTables(const std::string& root) {
    // Each name is both the file name without ".csv" and the key to its loader. The lambdas put
    // off the loading until the loop below has tested the file and set up the log capture.
    const std::vector<std::pair<const char*, std::function<bool()>>> tables = {
        {"texts", [] { return StaticDataInterface::TextInfo().Load(); }},
        {"Config", [] { return StaticDataInterface::ConfigInfo().Load(); }},
        {"ImageRes", [] { return StaticDataInterface::ImageResInfo().Load(); }},
        {"Prop", [] { return StaticDataInterface::PropInfo().Load(); }},
        {"SoundRes", [] { return StaticDataInterface::SoundResInfo().Load(); }},
        {"Reward", [] { return StaticDataInterface::RewardInfo().Load(); }},
        {"Shop", [] { return StaticDataInterface::ShopInfo().Load(); }},
        {"Upgrade", [] { return StaticDataInterface::UpGradeInfo().Load(); }},
        {"Buff", [] { return StaticDataInterface::BuffInfo().Load(); }},
        {"Level", [] { return StaticDataInterface::LevelInfo().Load(); }},
        {"Worker", [] { return StaticDataInterface::workerInfo().Load(); }},
    };
    for (const auto& [name, load] : tables) {
        const std::string file = TableFile(name);
        if (!platform::FileSystem::GetInstance().Exists(root + "/" + file)) {
            mReport.Error(file, "the table is missing; the game stops at the static-table step");
            // Skipping the load keeps a missing table to one error; otherwise the failed load
            // could add a second one for the same cause.
            continue;
        }
        // Created before load() and destroyed at the end of the iteration, so it covers the
        // loading of just this table and is tied to its file.
        LintLogCapture capture(mReport, file);
        if (!load()) mReport.Error(file, "the table does not load, so the game stops at the static-table step");
    }
}

// Goes through the keys in three groups: whole numbers, decimals and map ids. In the two number
// groups the tests run from presence to format to range in one else-if chain, so a key gets at
// most one message, about the first thing wrong with it.
void TableLinter::CheckConfig() {
    const std::string file = TableFile("Config");
    const StaticConfig& config = StaticDataInterface::ConfigInfo();
    LintLogCapture capture(mReport, file);
    for (const char* key : {"START_GOLD", "START_DIAMOND", "START_HP", "START_ATTACK", "START_DEFENSE", "START_WORKMAN",
                            "START_FOOD", "START_WOOD", "START_STONE", "START_IRON", "START_PEOPLE", "RECOVERY_HP",
                            "START_FOOD_WH", "START_STONE_WH", "START_WOOD_WH", "START_IRON_WH", "START_GOLD_WH",
                            "GOAL_PARAMETER_KEY", "SHOP_OPEN_SWITCH_KEY"}) {
        int32_t value = 0;
        if (!config.GetAllData().count(key))
            mReport.Error(file, "the game reads this key, which the table lacks", Id(key));
        else if (!ParseTableInt(config.GetString(key), value))
            mReport.Error(file, "the value is not a whole number", Id(key));
        else if (value < 0)
            mReport.Warning(file, "the value is negative", Id(key));
    }
    // Zero is accepted in the whole-number group above but draws a warning here: "0" passes for
    // START_GOLD and is reported for RECOVERY_HP_PERCENT.
    for (const char* key : {"RECOVERY_HP_PERCENT", "RECOVERY_MONSTER_ATTACK", "RECOVERY_MONSTER_DEFENSE",
                            "RECOVERY_WORKMAN_PERCENT", "RECOVERY_PEOPLE_PERCENT", "RECOVERY_MONSTER_HP",
                            "WIDGET_BUBBLE_DELAYTIME", "WIDGET_TALK_TEXT_IGNORE", "WIDGET_TALK_TEXT_EXTRA_IGNORE"}) {
        float value = 0;
        if (!config.GetAllData().count(key))
            mReport.Error(file, "the game reads this key, which the table lacks", Id(key));
        else if (!ParseTableFloat(config.GetString(key), value))
            mReport.Error(file, "the value is not a decimal number", Id(key));
        else if (value <= 0)
            mReport.Warning(file, "the value is not above 0", Id(key));
    }
    // Only an empty value is caught here; whether the ids name a map that exists is not looked at.
    for (const char* key : {"START_MAP_ID", "START_CHILD_MAP_ID"})
        if (config.GetString(key).empty()) mReport.Error(file, "the game reads this key, which is missing or empty", Id(key));
}

void TableLinter::CheckResources() {
    const std::string images = TableFile("ImageRes");
    for (const auto& [id, row] : StaticDataInterface::ImageResInfo().GetAllData()) {
        // An empty name is caught first, since the path built from it would be just the folder and
        // ".png", and the file check would complain about a file nobody named.
        if (row.fileName.empty())
            mReport.Error(images, "fileName is empty", Id(id));
        else
            mFiles.Check(AssetFileChecker::Kind::Image, Config::IMAGE_RES_PATH_ROOT + row.fileName + ".png", images, Id(id),
                         "fileName");
    }
    const std::string sounds = TableFile("SoundRes");
    for (const auto& [id, row] : StaticDataInterface::SoundResInfo().GetAllData()) {
        if (row.fileName.empty())
            mReport.Error(sounds, "fileName is empty", Id(id));
        else
            mFiles.Check(AssetFileChecker::Kind::Sound, Config::SOUND_RES_PATH_ROOT + row.fileName + ".mp3", sounds, Id(id),
                         "fileName");
        // Tested apart from the file name, so a row with both faults gets both messages.
        if (row.volume <= 0) mReport.Warning(sounds, "volume is not above 0, so the sound is silent", Id(id));
    }
}

void TableLinter::CheckPropsAndShop() {
    const std::string props = TableFile("Prop");
    for (const auto& [id, row] : StaticDataInterface::PropInfo().GetAllData()) {
        // Despite its name, imageId is used here as a file name under the image folder, not as an
        // id to look up in the ImageRes table. The shop's icon below is treated the same way.
        if (row.imageId.empty())
            mReport.Error(props, "imageId is empty", Id(id));
        else
            mFiles.Check(AssetFileChecker::Kind::Image, Config::IMAGE_RES_PATH_ROOT + row.imageId + ".png", props, Id(id),
                         "imageId");
        mTexts.Check(row.name, props, Id(id), "name");
        mTexts.Check(row.describe, props, Id(id), "describe");
    }
    const std::string shop = TableFile("Shop");
    for (const auto& row : StaticDataInterface::ShopInfo().GetAllData()) {
        // A shop row sells a prop through propId, so this lookup relies on the prop table having
        // been loaded.
        if (!StaticDataInterface::PropInfo().GetData(row.propId))
            mReport.Error(shop, "propId \"" + row.propId + "\" is not a row of the prop table", Id(row.id));
        if (row.price <= 0) mReport.Error(shop, "price is not above 0", Id(row.id));
        if (row.count <= 0) mReport.Error(shop, "count is not above 0", Id(row.id));
        if (row.icon.empty())
            mReport.Error(shop, "icon is empty", Id(row.id));
        else
            mFiles.Check(AssetFileChecker::Kind::Image, Config::IMAGE_RES_PATH_ROOT + row.icon + ".png", shop, Id(row.id),
                         "icon");
        mTexts.Check(row.productName, shop, Id(row.id), "productName");
        mTexts.Check(row.describe, shop, Id(row.id), "describe");
    }
}

void TableLinter::CheckRewardsAndBuffs() {
    const std::string rewards = TableFile("Reward");
    for (const auto& [id, row] : StaticDataInterface::RewardInfo().GetAllData()) {
        CheckPropertyList(rewards, Id(id), row.propertyTypes, row.propertyNumbers);
        CheckPropList(rewards, Id(id), row.propIds, row.propNumbers);
        // Either list alone is enough for a reward; the warning needs both to be empty.
        if (row.propertyTypes.empty() && row.propIds.empty()) mReport.Warning(rewards, "the reward gives nothing", Id(id));
    }
    const std::string buffs = TableFile("Buff");
    for (const auto& [id, row] : StaticDataInterface::BuffInfo().GetAllData()) {
        CheckPropertyList(buffs, Id(id), row.getPropertyTypes, row.getPropertyNumbers);
        if (row.resetType != 0 && row.resetType != 1) mReport.Error(buffs, "resetType is neither 0 nor 1", Id(id));
        // Zero is allowed; only a negative time is an error.
        if (row.continueTime < 0) mReport.Error(buffs, "continueTime is negative", Id(id));
        mTexts.Check(row.name, buffs, Id(id), "name");
        mTexts.Check(row.describe, buffs, Id(id), "describe");
    }
}

// Every building has rows for levels 1, 2, ... in file order; the last is its top level, and
// every level below the top has costs.
void TableLinter::CheckUpgrades() {
    const std::string file = TableFile("Upgrade");
    const StaticUpGrade& upgrades = StaticDataInterface::UpGradeInfo();
    // Building id to the level of its latest row. A building not seen yet starts at 0 through
    // operator[], so its first row must be level 1. Keeping this per id lets the rows of different
    // buildings be mixed in the file.
    std::map<std::string, int> lastLevel;
    for (int i = 0; i < upgrades.GetDataCount(); ++i) {
        const StaticData::Static_Upgrade_t& row = upgrades.GetDataByIndex(i);
        std::string where = "id " + row.id + ", level " + std::to_string(row.level);
        if (row.level != lastLevel[row.id] + 1)
            mReport.Error(file,
                          "the levels of a building must run 1, 2, 3 ... in file order; expected level " +
                              std::to_string(lastLevel[row.id] + 1),
                          where);
        // Stores the level found, not the one expected, so one gap gives one error: levels 1, 2,
        // 4, 5 report the 4 (expected 3), and the 5 then passes.
        lastLevel[row.id] = row.level;
        CheckPropertyList(file, where, row.spendPropertyTypes, row.spendPropertyNumbers);
        CheckPropList(file, where, row.spendPropIds, row.spendPropNumbers);
        CheckPropertyList(file, where, row.getPropertyTypes, row.getPropertyNumbers);
        mTexts.Check(row.remark, file, where, "remark");
        mTexts.Check(row.getPropertyDescribe, file, where, "getPropertyDescribe");
    }
    // Runs after all rows are read, when each entry holds the level of the building's last row in
    // the file, which counts as its top level.
    for (const auto& [id, top] : lastLevel) {
        if (top < 2) mReport.Warning(file, "the building has only one level, so it can never be upgraded", Id(id));
        // The cost of leaving a level stands in that level's own row, so the top level is left
        // out: with a top of 3, rows 1 and 2 are tested.
        for (int level = 1; level < top; ++level) {
            const StaticData::Static_Upgrade_t* row = upgrades.GetDataByID(id, level);
            // The row can be null when the file skips a level; the loop above has already reported
            // that gap, so it is passed over here.
            if (row && row->spendPropertyTypes.empty() && row->spendPropIds.empty())
                mReport.Warning(file, "the upgrade costs nothing", "id " + id + ", level " + std::to_string(level));
        }
    }
}

void TableLinter::CheckLevelsWorkersTexts() {
    const std::string levels = TableFile("Level");
    const auto& rows = StaticDataInterface::LevelInfo().GetAllData();
    for (size_t i = 0; i < rows.size(); ++i) {
        std::string where = "level " + std::to_string(rows[i].level);
        // The expected level comes from the row's position, not from the row before, so unlike the
        // upgrade check a gap is reported again for each row after it: 1, 2, 4, 5 gives errors for
        // both 4 and 5.
        if (rows[i].level != static_cast<int>(i) + 1)
            mReport.Error(levels, "levels must run 1, 2, 3 ... in file order; expected " + std::to_string(i + 1), where);
        if (rows[i].exp <= 0) mReport.Error(levels, "exp is not above 0", where);
    }
    const std::string workers = TableFile("Worker");
    if (!StaticDataInterface::workerInfo().GetFirstData())
        mReport.Error(workers, "the default row \"1\" is missing; collections without WorkResId need it");
    for (const auto& [id, row] : StaticDataInterface::workerInfo().GetAllData())
        if (row.workerNum <= 0) mReport.Error(workers, "workerNum is not above 0", Id(id));
    const std::string texts = TableFile("texts");
    // The rows are keyed by the Chinese text, which is why the report names a row by it. A row
    // gets one warning however many of its translations are empty.
    for (const auto& [zh, row] : StaticDataInterface::TextInfo().GetAllData())
        if (row.TW.empty() || row.JP.empty() || row.VN.empty() || row.EN.empty())
            mReport.Warning(texts, "a translation is empty, so that language shows nothing", "ZH " + zh);
}

// Checks two semicolon-separated columns that belong together, one of property types and one of
// amounts. Types "1;2" with amounts "50" are reported as 2 types and 1 amount. The entries are
// still checked one by one after such a mismatch, so a single run shows all the faults of the row.
void TableLinter::CheckPropertyList(const std::string& file, const std::string& where, const std::string& types,
                                    const std::string& numbers) {
    std::vector<std::string> t = Split(types), n = Split(numbers);
    if (t.size() != n.size())
        mReport.Error(file,
                      "the property list has " + std::to_string(t.size()) + " types and " + std::to_string(n.size()) + " amounts",
                      where);
    for (const std::string& type : t) {
        int32_t value = 0;
        // Valid types run from 1 to kPlayerPropertyTypeCount - 1. The parse comes first, so the
        // range is tested only on a value that was really read.
        if (!ParseTableInt(type, value) || value < 1 || value >= kPlayerPropertyTypeCount)
            mReport.Error(file, "\"" + type + "\" is not a player property type", where);
    }
    for (const std::string& number : n) {
        int32_t value = 0;
        if (!ParseTableInt(number, value))
            mReport.Error(file, "the amount \"" + number + "\" is not a 32-bit whole number", where);
        else if (value <= 0)
            mReport.Warning(file, "the amount " + number + " is not above 0", where);
    }
}

// The counterpart of CheckPropertyList for props: the ids are looked up in the prop table instead
// of being tested against a number range. The same id listed twice is not reported.
void TableLinter::CheckPropList(const std::string& file, const std::string& where, const std::string& ids,
                                const std::string& numbers) {
    std::vector<std::string> p = Split(ids), n = Split(numbers);
    if (p.size() != n.size())
        mReport.Error(
            file, "the prop list has " + std::to_string(p.size()) + " props and " + std::to_string(n.size()) + " counts", where);
    for (const std::string& id : p)
        if (!StaticDataInterface::PropInfo().GetData(id))
            mReport.Error(file, "prop \"" + id + "\" is not a row of the prop table", where);
    for (const std::string& number : n) {
        int32_t value = 0;
        if (!ParseTableInt(number, value))
            mReport.Error(file, "the count \"" + number + "\" is not a 32-bit whole number", where);
        else if (value <= 0)
            mReport.Warning(file, "the count " + number + " is not above 0", where);
    }
}
