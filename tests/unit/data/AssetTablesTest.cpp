// The game's own tables: they load without a warning and every reference between them resolves.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <tuple>

#include "DataTestSupport.h"
#include "data/GameCommonFunction.h"
#include "data/StaticDataInterface.h"
#include "data/StaticDataManager.h"
#include "data/StaticTableLoader.h"
#include "shell/Utils.h"

namespace {

// Table cells hold lists separated by semicolons: "1;4" gives "1" and "4".
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> items;
    Utils::ParseStrings(text, items, ';');
    return items;
}

// The tables are loaded once and shared by all tests of this suite, which only read the rows. A
// test that changes shared state, such as the text language, has to put it back before it ends.
class AssetTables : public ::testing::Test {
protected:
    // The development root and the log capture live only for this function. The tests therefore
    // work on the tables already in memory, and the counts and lines of the load are copied into
    // static members before the capture goes away.
    static void SetUpTestSuite() {
        testsupport::DevelopmentRoot root(std::string(TAPMARCH_SOURCE_DIR) + "/assets");
        testsupport::LogCapture log;
        loaded = StaticDataManager::GetInstance().Init();
        warnings = log.Count(platform::LogLevel::Warning);
        errors = log.Count(platform::LogLevel::Error);
        for (const auto& line : log.lines) lines.push_back(line.text);
    }
    // Releases the tables after the last test, so pointers to rows must not be kept beyond a test.
    static void TearDownTestSuite() { StaticDataInterface::Deinit(); }

    // A list of property types paired with a list of amounts: same length, known types, numbers.
    static void ExpectPropertyList(const std::string& where, const std::string& types, const std::string& numbers) {
        // Types and amounts are paired by position, so a list of "1;4" needs exactly two amounts.
        // The checks do not stop the test, so one run reports every bad cell along with the row
        // named in the message.
        std::vector<std::string> t = Split(types), n = Split(numbers);
        EXPECT_EQ(t.size(), n.size()) << where;
        for (const std::string& type : t) {
            int32_t value = 0;
            // The value is judged only if the cell parsed as a number. Type 0 is refused, and the
            // count itself is already one past the last valid type.
            EXPECT_TRUE(ParseTableInt(type, value) && value >= 1 && value < kPlayerPropertyTypeCount)
                << where << " type " << type;
        }
        for (const std::string& number : n) {
            int32_t value = 0;
            EXPECT_TRUE(ParseTableInt(number, value) && value > 0) << where << " amount " << number;
        }
    }
    // Works like the property list, except that each id must name a row of the prop table instead
    // of a number in a range.
    static void ExpectPropList(const std::string& where, const std::string& ids, const std::string& numbers) {
        std::vector<std::string> p = Split(ids), n = Split(numbers);
        EXPECT_EQ(p.size(), n.size()) << where;
        for (const std::string& id : p) EXPECT_NE(StaticDataInterface::PropInfo().GetData(id), nullptr) << where << " prop " << id;
        for (const std::string& number : n) {
            int32_t value = 0;
            EXPECT_TRUE(ParseTableInt(number, value) && value > 0) << where << " count " << number;
        }
    }
    // The Chinese text is itself the key into the texts table, so a single changed character in
    // another table breaks the link and shows up here.
    static void ExpectTranslated(const std::string& where, const std::string& zh) {
        const StaticData::Static_texts_t* row = StaticDataInterface::TextInfo().GetData(zh);
        // Must be an ASSERT: it leaves the helper before the missing row would be dereferenced,
        // while the calling test carries on with its next row.
        ASSERT_NE(row, nullptr) << where << ": no texts row for " << zh;
        EXPECT_FALSE(row->TW.empty() || row->JP.empty() || row->VN.empty() || row->EN.empty()) << zh;
    }

    // Static because the suite setup has no fixture object, and GoogleTest builds a new one for
    // each test.
    static inline bool loaded = false;
    static inline size_t warnings = 0;
    static inline size_t errors = 0;
    static inline std::vector<std::string> lines;
};

TEST_F(AssetTables, LoadWithoutWarningOrError) {
    EXPECT_TRUE(loaded);
    EXPECT_EQ(warnings, 0u);
    EXPECT_EQ(errors, 0u);
    // Turns every captured line into a failure of its own, plain log lines included, so the report
    // shows the texts and not only the two counts.
    for (const std::string& line : lines) ADD_FAILURE() << line;
    // Names the file that is missing, where the checks below would show only an empty table. For
    // Config, Worker and MapLook this is the only check in this test.
    for (const char* table : {"texts", "Config", "ImageRes", "Prop", "SoundRes", "Reward", "Shop", "Upgrade", "Buff",
                              "Level", "Worker", "MapLook"}) {
        std::string path = std::string(TAPMARCH_SOURCE_DIR) + "/assets/Assets/Game/Csv/" + table + ".csv";
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
    }
    EXPECT_FALSE(StaticDataInterface::TextInfo().GetAllData().empty());
    EXPECT_FALSE(StaticDataInterface::ImageResInfo().GetAllData().empty());
    EXPECT_FALSE(StaticDataInterface::PropInfo().GetAllData().empty());
    EXPECT_FALSE(StaticDataInterface::SoundResInfo().GetAllData().empty());
    EXPECT_FALSE(StaticDataInterface::RewardInfo().GetAllData().empty());
    EXPECT_FALSE(StaticDataInterface::ShopInfo().GetAllData().empty());
    EXPECT_GT(StaticDataInterface::UpGradeInfo().GetDataCount(), 0);
    EXPECT_FALSE(StaticDataInterface::BuffInfo().GetAllData().empty());
    EXPECT_FALSE(StaticDataInterface::LevelInfo().GetAllData().empty());
}

// The shipped rows are found as the game asks for them: a talk line of a map file holds a real
// line feed where its row writes backslash-n, and a tip's placeholder tag is filled in after the
// translation.
TEST_F(AssetTables, TranslatesMultiLineAndPlaceholderTexts) {
    // A fixed player for the placeholder tags: only CUR_HP has a value, so finding 120 in a text
    // proves that tag 4 asked for exactly that property.
    struct PlayerValues : ITextPlayerSource {
        int GetPropertyNumber(PlayerPropertyType type) override { return type == PlayerPropertyType::CUR_HP ? 120 : 0; }
        int GetBuildingLevel(const std::string&) override { return 1; }
    } player;
    // Has to be set before the first GetText, which fetches the numbers for the tags from here.
    GameCommonFunction::SetTextPlayerSource(&player);
    StaticTexts& texts = StaticDataInterface::TextInfo();
    const std::string talk = "野狼都被你赶跑了！这些工具送给你，\n有了铁镐就能开采山林里的铁矿。";
    const std::string tip = "伤兵都治好了，兵力回到<playerPropertyType:4>";
    // Each case holds the language, the Chinese key and the expected result. The key of the tip
    // still contains its tag, so the row is looked up before any number goes in.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"EN", talk, "You drove off the wolves! Take these tools.\nWith the pickaxe you can mine iron in the forest."},
        {"TW", talk, "野狼都被你趕跑了！這些工具送給你，\n有了鐵鎬就能開採山林裡的鐵礦。"},
        {"EN", tip, "Wounded healed. Troops: 120"},
        {"VN", tip, "Thương binh đã khỏi. Binh lực: 120"},
    };
    for (const auto& [language, zh, expected] : cases) {
        texts.SetLanguage(language);
        EXPECT_EQ(GameCommonFunction::GetText(zh), expected) << language << " " << zh;
    }
    // The texts table is shared, so the language is put back for the tests that follow.
    texts.SetLanguage("ZH");
    // The player is a local of this test; without the reset, the global pointer would outlive it.
    GameCommonFunction::SetTextPlayerSource(nullptr);
}

TEST_F(AssetTables, ConfigHoldsEveryKeyTheGameReads) {
    const StaticConfig& config = StaticDataInterface::ConfigInfo();
    // A capture of its own, since the one from the suite setup is gone; it catches errors logged
    // while the values are read.
    testsupport::LogCapture log;
    // These start values may be zero but must be present. The ASSERT on the key keeps a missing
    // row from being judged by whatever the getter gives for it.
    for (const char* key : {"START_GOLD", "START_DIAMOND", "START_HP", "START_ATTACK", "START_DEFENSE", "START_WORKMAN",
                            "START_FOOD", "START_WOOD", "START_STONE", "START_IRON", "START_PEOPLE", "RECOVERY_HP",
                            "START_FOOD_WH", "START_STONE_WH", "START_WOOD_WH", "START_IRON_WH", "START_GOLD_WH"}) {
        ASSERT_TRUE(config.GetAllData().count(key)) << key;
        EXPECT_GE(config.GetInt(key), 0) << key;
    }
    // Unlike the start values, these must be strictly greater than zero.
    for (const char* key : {"RECOVERY_HP_PERCENT", "RECOVERY_MONSTER_ATTACK", "RECOVERY_MONSTER_DEFENSE",
                            "RECOVERY_WORKMAN_PERCENT", "RECOVERY_PEOPLE_PERCENT", "RECOVERY_MONSTER_HP",
                            "WIDGET_BUBBLE_DELAYTIME", "WIDGET_TALK_TEXT_IGNORE", "WIDGET_TALK_TEXT_EXTRA_IGNORE"}) {
        ASSERT_TRUE(config.GetAllData().count(key)) << key;
        EXPECT_GT(config.GetFloat(key), 0.0f) << key;
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Error), 0u);
    // Zero passed the loop above for these two, but the game cannot start with no hit points or no
    // workers, so they are tightened here.
    EXPECT_GT(config.GetInt("START_HP"), 0);
    EXPECT_GT(config.GetInt("START_WORKMAN"), 0);
    EXPECT_EQ(config.GetString("START_MAP_ID"), "map1");
    EXPECT_FALSE(config.GetString("START_CHILD_MAP_ID").empty());
}

TEST_F(AssetTables, RewardsShopUpgradesAndBuffsResolve) {
    for (const auto& [id, row] : StaticDataInterface::RewardInfo().GetAllData()) {
        ExpectPropertyList("reward " + id, row.propertyTypes, row.propertyNumbers);
        ExpectPropList("reward " + id, row.propIds, row.propNumbers);
        // A reward may leave one of its two lists empty, but not both.
        EXPECT_FALSE(row.propertyTypes.empty() && row.propIds.empty()) << "reward " << id << " gives nothing";
    }
    for (const auto& row : StaticDataInterface::ShopInfo().GetAllData()) {
        EXPECT_NE(StaticDataInterface::PropInfo().GetData(row.propId), nullptr) << "shop " << row.id;
        EXPECT_GT(row.price, 0) << row.id;
        EXPECT_GT(row.count, 0) << row.id;
        EXPECT_FALSE(row.icon.empty()) << row.id;
        // Names and descriptions are Chinese keys, so each needs its row in the texts table with
        // all four translations filled in.
        ExpectTranslated("shop " + row.id, row.productName);
        ExpectTranslated("shop " + row.id, row.describe);
    }
    for (const auto& [id, row] : StaticDataInterface::PropInfo().GetAllData()) {
        EXPECT_FALSE(row.imageId.empty()) << id;
        ExpectTranslated("prop " + id, row.name);
        ExpectTranslated("prop " + id, row.describe);
    }
    for (const auto& [id, row] : StaticDataInterface::BuffInfo().GetAllData()) {
        ExpectPropertyList("buff " + id, row.getPropertyTypes, row.getPropertyNumbers);
        // These are the only two values accepted; a new reset type in the table needs this line
        // changed too.
        EXPECT_TRUE(row.resetType == 0 || row.resetType == 1) << id;
        ExpectTranslated("buff " + id, row.name);
    }
    // Starts at 1, like the range check for property lists. Types without a name are skipped, as
    // there is no text to translate.
    for (int type = 1; type < kPlayerPropertyTypeCount; ++type) {
        std::string name = GameCommonFunction::GetImagePlayerPropertyName(static_cast<PlayerPropertyType>(type));
        if (!name.empty()) ExpectTranslated("property " + std::to_string(type), name);
    }
    // Guards the loop below, which would pass without checking anything if the table were empty.
    ASSERT_NE(StaticDataInterface::workerInfo().GetFirstData(), nullptr);
    for (const auto& [id, row] : StaticDataInterface::workerInfo().GetAllData()) EXPECT_GT(row.workerNum, 0) << id;
    for (const auto& [id, row] : StaticDataInterface::ImageResInfo().GetAllData()) EXPECT_FALSE(row.fileName.empty()) << id;
    for (const auto& [id, row] : StaticDataInterface::SoundResInfo().GetAllData()) {
        EXPECT_FALSE(row.fileName.empty()) << id;
        EXPECT_GT(row.volume, 0.0f) << id;
    }
}

// Every building has rows for levels 1, 2, ... in file order; the last is its top level, and
// every level below the top has its upgrade row with costs.
TEST_F(AssetTables, EveryBuildingHasContiguousLevels) {
    const StaticUpGrade& upgrades = StaticDataInterface::UpGradeInfo();
    std::map<std::string, int> lastLevel;
    for (int i = 0; i < upgrades.GetDataCount(); ++i) {
        const StaticData::Static_Upgrade_t& row = upgrades.GetDataByIndex(i);
        // A building seen for the first time starts from the map's default of 0, so its first row
        // must be level 1. Levels 1, 2, 3 pass; in 1, 3, 4 the row 3 fails against the expected 2.
        // The count is kept per building, so rows of different buildings may alternate.
        EXPECT_EQ(row.level, lastLevel[row.id] + 1) << row.id;
        // Takes the level as written, so one gap is reported once and not again for every row
        // after it.
        lastLevel[row.id] = row.level;
        ExpectPropertyList("upgrade " + row.id, row.spendPropertyTypes, row.spendPropertyNumbers);
        ExpectPropList("upgrade " + row.id, row.spendPropIds, row.spendPropNumbers);
        ExpectPropertyList("upgrade " + row.id, row.getPropertyTypes, row.getPropertyNumbers);
        EXPECT_FALSE(row.remark.empty() || row.getPropertyDescribe.empty()) << row.id;
    }
    for (const auto& [id, top] : lastLevel) {
        // At least one upgrade must be possible, otherwise the loop below would have nothing to
        // check.
        EXPECT_GE(top, 2) << id;
        ASSERT_NE(upgrades.GetMaxDataByID(id), nullptr);
        EXPECT_EQ(upgrades.GetMaxDataByID(id)->level, top) << id;
        // Stops short of the top: for a building with three levels, rows 1 and 2 must have a cost,
        // while row 3 leads nowhere further.
        for (int level = 1; level < top; ++level) {
            const StaticData::Static_Upgrade_t* row = upgrades.GetDataByID(id, level);
            ASSERT_NE(row, nullptr) << id << " " << level;
            // Either kind of cost is enough, properties or props; only an upgrade that costs
            // nothing fails.
            EXPECT_FALSE(row->spendPropertyTypes.empty() && row->spendPropIds.empty()) << id << " level " << level;
        }
    }
}

TEST_F(AssetTables, LevelsNeedGrowingExperience) {
    const auto& rows = StaticDataInterface::LevelInfo().GetAllData();
    for (size_t i = 0; i < rows.size(); ++i) {
        // The position in the table gives the level: index 0 holds level 1, so gaps, duplicates
        // and swapped rows all fail here.
        EXPECT_EQ(rows[i].level, static_cast<int>(i) + 1);
        EXPECT_GT(rows[i].exp, 0);
        // The first row has no predecessor to compare with. Equal experience on neighbouring
        // levels is accepted; only a drop fails.
        if (i) {
            EXPECT_GE(rows[i].exp, rows[i - 1].exp);
        }
    }
    // Covers the whole texts table, including rows that none of the checked tables refers to.
    for (const auto& [zh, row] : StaticDataInterface::TextInfo().GetAllData()) {
        EXPECT_FALSE(row.TID.empty()) << zh;
        EXPECT_FALSE(row.TW.empty() || row.JP.empty() || row.VN.empty() || row.EN.empty()) << zh;
    }
}

}  // namespace
