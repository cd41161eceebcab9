/*
 * Loads the game's static tables from CSV files in a temporary directory and checks the lookups,
 * the defaults and what happens on bad data. The fixture points the resource loader at that
 * directory, Load writes the whole set of files and runs StaticDataManager's Init, and the tests
 * then read through StaticDataInterface. The loaded tables and the text language are shared by the
 * process, so TearDown unloads and sets the language back. Bad input falls into two groups: some
 * rows are skipped with a warning, while other errors stop the loading and make Init return false.
 */
#include "data/StaticDataInterface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "DataTestSupport.h"
#include "data/GameCommonFunction.h"
#include "data/StaticDataManager.h"

namespace {

using testsupport::CsvText;
using testsupport::LogCapture;

// Every table with its header and description line only; tests put rows into the ones they need.
const std::map<std::string, std::string> kEmptyTables = {
    {"texts", "TID,ZH,TW,JP,VN,EN\r\n编号,中文,繁体,日文,越南文,英文"},
    {"Config", "id,describe,value\r\n键,说明,值"},
    {"ImageRes", "id,type,describe,fileName\r\n编号,类型,说明,文件名"},
    {"Prop", "id,name,describe,imageId,type\r\n编号,名称,说明,图片,类型"},
    {"SoundRes", "id,describe,fileName,volume\r\n编号,说明,文件名,音量"},
    {"Reward", "id,describe,propertyTypes,propertyNumbers,propIds,propNumbers\r\n编号,说明,属性,数量,道具,道具数量"},
    {"Shop", "id,icon,productName,describe,price,propId,count\r\n编号,图标,名称,说明,价格,道具,数量"},
    {"Upgrade",
     "id,level,remark,describe,requireLevel,spendPropertyTypes,spendPropertyNumbers,spendPropIds,spendPropNumbers,"
     "getPropertyTypes,getPropertyNumbers,getPropertyDescribe\r\n编号,等级,备注,说明,需求等级,消耗属性,消耗数量,消耗道具,"
     "消耗道具数量,获得属性,获得数量,获得说明"},
    {"Buff",
     "id,remark,name,describe,continueTime,resetType,getPropertyTypes,getPropertyNumbers\r\n编号,备注,名称,说明,持续时间,"
     "清除类型,属性,数量"},
    {"Level", "level,exp\r\n等级,经验"},
    {"Worker", "id,describe,workerNum\r\n编号,说明,工人数"},
    {"MapLook", "id,describe,look,ground,filler,bgm\r\n地图编号,说明,外观,地面图,填充块图,默认音乐"},
};

// The warnings of a load other than those for the tables a test leaves without rows.
std::vector<std::string> WarningsBesideEmptyTables(const LogCapture& log) {
    std::vector<std::string> warnings = log.Texts(platform::LogLevel::Warning);
    // The texts are compared by prefix because each ends with the name of its file. The order of
    // the remaining warnings is kept, and the tests compare it.
    std::erase_if(warnings, [](const std::string& w) { return w.starts_with("表没有数据行"); });
    return warnings;
}

class StaticDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Tables live beyond the fixture, so they are unloaded here; the upgrade rows are the
        // exception, as UpgradeSearches shows.
        StaticDataInterface::Deinit();
        StaticDataInterface::TextInfo().SetLanguage("ZH");
    }

    // Writes every table (overrides replace whole files; a null text leaves the file out) and loads.
    bool Load(const std::map<std::string, const char*>& overrides) {
        // Walks the known tables, not the overrides, so an override under a name that is not in
        // kEmptyTables is ignored without a sign. The overrides hold bare pointers, and the
        // strings behind them must live until this returns.
        for (const auto& [name, text] : kEmptyTables) {
            auto it = overrides.find(name);
            // A null text and an empty one differ: null leaves the file missing, while "" writes a
            // file of no bytes.
            if (it != overrides.end() && it->second == nullptr) continue;
            dir.Write("Assets/Game/Csv/" + name + ".csv", it != overrides.end() ? std::string(it->second) : text);
        }
        return StaticDataManager::GetInstance().Init();
    }

    // The header lines of a table followed by the given data lines.
    static std::string Table(const std::string& name, const std::vector<std::string>& lines) {
        // The stored entry already holds both the header and the description line, joined by CR
        // LF. The last data line stays open, as a closing CR LF would add an empty line that the
        // reader counts as a bad one.
        std::vector<std::string> all = {kEmptyTables.at(name)};
        all.insert(all.end(), lines.begin(), lines.end());
        return CsvText(all);
    }

    // The order matters: root needs the path of dir, and it is destroyed first, so the loader no
    // longer points at the directory when that is deleted.
    testsupport::TempDir dir{"static"};
    testsupport::DevelopmentRoot root{dir.Path()};
};

TEST_F(StaticDataTest, LevelArithmetic) {
    std::string level = Table("Level", {"1,10", "2,20", "3,30"});
    ASSERT_TRUE(Load({{"Level", level.c_str()}}));
    const StaticLevel& levels = StaticDataInterface::LevelInfo();
    // Each row gives the experience needed to leave its level, so the limits add up to 10, 30 and
    // 60. For 29, taking off 10 leaves 19, less than the 20 of level 2. From 60 on every row is
    // used up and the level is one past the last row.
    const std::vector<std::pair<int, int>> levelOf = {{0, 1}, {9, 1}, {10, 2}, {29, 2}, {30, 3}, {60, 4}, {1000, 4}};
    for (auto [exp, expected] : levelOf) EXPECT_EQ(levels.GetLevel(exp), expected) << "exp " << exp;
    // What is left after the finished levels: 25 - 10 = 15, and 1000 - 60 = 940 beyond the last
    // row.
    const std::vector<std::pair<int, int>> remOf = {{25, 15}, {60, 0}, {1000, 940}, {5, 5}};
    for (auto [exp, expected] : remOf) EXPECT_EQ(levels.GetRemExp(exp), expected) << "exp " << exp;
    EXPECT_EQ(levels.GetCurLevelExp(2), 20);
    // A level without a row needs 0 experience, and its data pointer is null.
    EXPECT_EQ(levels.GetCurLevelExp(9), 0);
    EXPECT_EQ(levels.GetData(9), nullptr);
}

TEST_F(StaticDataTest, LevelsAreWalkedInFileOrderNotByLevel) {
    // Sorted by level, 49 would pay 10 first and reach level 2, and 55 would leave 45 rather than
    // 5.
    std::string level = Table("Level", {"2,50", "1,10"});
    ASSERT_TRUE(Load({{"Level", level.c_str()}}));
    EXPECT_EQ(StaticDataInterface::LevelInfo().GetLevel(49), 1);  // the first row in the file takes 50
    EXPECT_EQ(StaticDataInterface::LevelInfo().GetRemExp(55), 5);
}

TEST_F(StaticDataTest, UpgradeSearches) {
    // Each line carries commas for its empty last columns too, twelve fields in all, because a
    // line with too few fields is dropped.
    std::string upgrade = Table("Upgrade", {"a,0,r,d0,0,,,,,,,", "a,1,r,d1,1,11,5,,,3,10,兵力+10", "a,2,r,d2,2,11,9,,,3,20,",
                                            "b,1,r,b1,1,,,,,,,", "c,2,r,c2,0,,,,,,,", "c,1,r,c1,0,,,,,,,"});
    ASSERT_TRUE(Load({{"Upgrade", upgrade.c_str()}}));
    const StaticUpGrade& upgrades = StaticDataInterface::UpGradeInfo();
    EXPECT_EQ(upgrades.GetDataCount(), 6);
    EXPECT_EQ(upgrades.GetDataByIndex(1).getPropertyDescribe, "兵力+10");
    ASSERT_NE(upgrades.GetMaxDataByID("a"), nullptr);
    EXPECT_EQ(upgrades.GetMaxDataByID("a")->describe, "d2");
    // Level 0 is a row like the others and must not be taken for "not found".
    ASSERT_NE(upgrades.GetDataByID("a", 0), nullptr);
    EXPECT_EQ(upgrades.GetDataByID("a", 0)->describe, "d0");
    EXPECT_EQ(upgrades.GetDataByID("b", 2), nullptr);
    EXPECT_EQ(upgrades.GetMaxDataByID("x"), nullptr);
    // The last row in file order, not the highest level.
    EXPECT_EQ(upgrades.GetMaxDataByID("c")->describe, "c1");

    StaticDataInterface::Deinit();  // the upgrade table stays
    EXPECT_EQ(StaticDataInterface::UpGradeInfo().GetDataCount(), 6);
}

TEST_F(StaticDataTest, TextRowsWithoutChineseOrRepeatedAreSkippedWithWarnings) {
    std::string texts = Table("texts", {"t1,金币,金幣,金貨,vàng,gold", "t2,,x,x,x,x", "t3,金币,x,x,x,coins"});
    LogCapture log;
    ASSERT_TRUE(Load({{"texts", texts.c_str()}}));
    // The row number counts data lines from 0, so t2, the second one, is reported as 1. The third
    // row repeats the Chinese text of t1, which is the key of this table.
    EXPECT_EQ(WarningsBesideEmptyTables(log), (std::vector<std::string>{"中文文本不存在，行数:1", "文本中文字段重复:金币"}));
    EXPECT_EQ(StaticDataInterface::TextInfo().GetAllData().size(), 1u);
    EXPECT_EQ(StaticDataInterface::TextInfo().GetData("金币")->EN, "gold");  // the first row stays
}

TEST_F(StaticDataTest, TextInEachLanguage) {
    std::string texts = Table("texts", {"t1,金币,金幣,金貨,vàng,gold"});
    ASSERT_TRUE(Load({{"texts", texts.c_str()}}));
    StaticTexts& table = StaticDataInterface::TextInfo();
    // The Chinese text is the key in every language. A language without a column, such as FR,
    // gives an empty string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ZH", "金币"}, {"TW", "金幣"}, {"JP", "金貨"}, {"VN", "vàng"}, {"EN", "gold"}, {"FR", ""}};
    for (const auto& [language, expected] : cases) {
        table.SetLanguage(language);
        EXPECT_EQ(table.GetText("金币"), expected) << language;
    }
}

// A row cannot hold a line feed, so it writes the break as backslash-n; the map's own text with
// a real line feed and the escaped spelling both find that row.
TEST_F(StaticDataTest, TextWithLineBreakFoundByEitherSpelling) {
    std::string texts = Table("texts", {"t1,第一行\\n第二行,第一行\\n第二行,一行目\\n二行目,dòng 1\\ndòng 2,line 1\\nline 2"});
    LogCapture log;
    ASSERT_TRUE(Load({{"texts", texts.c_str()}}));
    StaticTexts& table = StaticDataInterface::TextInfo();
    table.SetLanguage("EN");
    // The first spelling holds a real line feed, the second a backslash and the letter n, as the
    // file does.
    for (const std::string& spelling : {std::string("第一行\n第二行"), std::string("第一行\\n第二行")}) {
        ASSERT_NE(table.GetData(spelling), nullptr) << spelling;
        EXPECT_EQ(table.GetData(spelling)->TID, "t1");
        EXPECT_EQ(GameCommonFunction::GetText(spelling), "line 1\nline 2");
    }
    // The break is part of the key: leaving it out, or adding one at the end, finds nothing.
    EXPECT_EQ(table.GetData("第一行第二行"), nullptr);
    EXPECT_EQ(GameCommonFunction::GetText("第一行\n第二行\n"), "");
    table.SetLanguage("ZH");
    EXPECT_EQ(GameCommonFunction::GetText("第一行\n第二行"), "第一行\n第二行");
    // The capture covers the whole test, so this also shows that the failed GetData above gives no
    // warning, while the failed GetText does.
    EXPECT_EQ(WarningsBesideEmptyTables(log), std::vector<std::string>{"未找到文本:第一行\n第二行\n"});
}

TEST_F(StaticDataTest, MissingTextWarnsOutsideChinese) {
    ASSERT_TRUE(Load({}));
    StaticTexts& table = StaticDataInterface::TextInfo();
    {
        // In Chinese the key is already the text to show, so a missing row gives it back and logs
        // nothing. The block ends this capture before the language changes.
        LogCapture log;
        EXPECT_EQ(table.GetText("没有的文本"), "没有的文本");
        EXPECT_TRUE(log.lines.empty());
    }
    table.SetLanguage("EN");
    LogCapture log;
    EXPECT_EQ(table.GetText("没有的文本"), "");
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning), std::vector<std::string>{"未找到文本:没有的文本"});
}

TEST_F(StaticDataTest, LookupsAndDefaults) {
    // BROKEN does not stop the load: config values are checked only when one is read as a number.
    // In tables with number columns such a value fails the whole load.
    std::string config = Table("Config", {"START_GOLD,初始金币,100", "RECOVERY_HP_PERCENT,恢复,0.05", "START_MAP_ID,地图,map1",
                                          "BROKEN,坏值,abc"});
    std::string sound = Table("SoundRes", {"s1,点击,click,0.8"});
    std::string image = Table("ImageRes", {"i1,1,树,tree"});
    std::string shop = Table("Shop", {"z,icon,最后,说明,5,p1,1", "a,icon,最先,说明,3,p1,2"});
    std::string worker = Table("Worker", {"2,两人,2", "1,一人,1"});
    ASSERT_TRUE(Load({{"Config", config.c_str()}, {"SoundRes", sound.c_str()}, {"ImageRes", image.c_str()},
                      {"Shop", shop.c_str()}, {"Worker", worker.c_str()}}));
    const StaticConfig& cfg = StaticDataInterface::ConfigInfo();
    EXPECT_EQ(cfg.GetInt("START_GOLD"), 100);
    EXPECT_FLOAT_EQ(cfg.GetFloat("RECOVERY_HP_PERCENT"), 0.05f);
    EXPECT_EQ(cfg.GetString("START_MAP_ID"), "map1");
    // An absent key gives the empty or zero value of the type asked for.
    EXPECT_EQ(cfg.GetString("ABSENT"), "");
    EXPECT_EQ(cfg.GetInt("ABSENT"), 0);
    EXPECT_EQ(cfg.GetFloat("ABSENT"), 0.0f);
    {
        // Opened after the lookups above so that the two errors can only come from the two calls
        // in this block.
        LogCapture log;
        EXPECT_EQ(cfg.GetInt("BROKEN"), 0);
        EXPECT_EQ(cfg.GetInt("RECOVERY_HP_PERCENT"), 0);  // a fraction is not an int
        EXPECT_EQ(log.Count(platform::LogLevel::Error), 2u);
    }
    EXPECT_EQ(StaticDataInterface::SoundResInfo().GetFileName("s1"), "click");
    EXPECT_EQ(StaticDataInterface::SoundResInfo().GetFileName(""), "");
    EXPECT_EQ(StaticDataInterface::SoundResInfo().GetFileName("s9"), "");
    EXPECT_FLOAT_EQ(StaticDataInterface::SoundResInfo().GetAllData().at("s1").volume, 0.8f);
    EXPECT_EQ(StaticDataInterface::ImageResInfo().GetFileName("i1"), "tree");
    EXPECT_EQ(StaticDataInterface::ImageResInfo().GetFileName("i9"), "");
    // Shop goods keep the order of the file, so z comes before a.
    const auto& goods = StaticDataInterface::ShopInfo().GetAllData();
    ASSERT_EQ(goods.size(), 2u);
    EXPECT_EQ(goods[0].id, "z");
    EXPECT_EQ(goods[1].id, "a");
    EXPECT_EQ(StaticDataInterface::ShopInfo().GetData("a")->count, 2);
    EXPECT_EQ(StaticDataInterface::ShopInfo().GetData("b"), nullptr);
    ASSERT_NE(StaticDataInterface::workerInfo().GetFirstData(), nullptr);
    // Here the order is not that of the file: worker 2 is written first, yet worker 1 is the first
    // row.
    EXPECT_EQ(StaticDataInterface::workerInfo().GetFirstData()->workerNum, 1);
    // The shop rows name p1 although the prop table has no rows, so loading the shop does not
    // depend on the prop existing.
    EXPECT_EQ(StaticDataInterface::PropInfo().GetData("p1"), nullptr);
}

// A map's look is its own row, else the first village row in file order; bad rows are dropped
// or their music cleared, each with a warning that names the table and the row.
TEST_F(StaticDataTest, MapLooksFallBackToTheVillageAndWarnOnBadRows) {
    // The music of a map look is checked against this table; without these rows m1 and m2 would
    // lose theirs with a warning.
    std::string sound = Table("SoundRes", {"bgm_v,村,v,1", "bgm_c,城,c,1"});
    std::string looks = Table("MapLook", {"m2,城,city,g_city,f_city,bgm_c", "m1,村,village,g_v,f_v,bgm_v",
                                          "m9,村二,village,g_v2,f_v2,", "m3,山,mountain,,f_m,bgm_v",
                                          "m4,沼,marsh,g_s,f_s,bgm_none", "m5,要塞,fortress,g_f,,"});
    LogCapture log;
    ASSERT_TRUE(Load({{"SoundRes", sound.c_str()}, {"MapLook", looks.c_str()}}));
    const std::string table = "静态表 Assets/Game/Csv/MapLook.csv: ";
    // The warnings come in file order. m9 has no music at all and gives none: only an id that
    // SoundRes lacks is reported.
    EXPECT_EQ(WarningsBesideEmptyTables(log),
              (std::vector<std::string>{table + "m3: ground 为空，该行不用",
                                        table + "m4: bgm bgm_none 不在SoundRes中，该地图用默认音乐",
                                        table + "m5: filler 为空，该行不用"}));
    const StaticMapLook& looksTable = StaticDataInterface::MapLookInfo();
    EXPECT_EQ(looksTable.GetLook("m2")->ground, "g_city");
    // An unknown music id costs only the music. The row itself stays, whereas an empty ground or
    // filler drops the row.
    EXPECT_EQ(looksTable.GetLook("m4")->bgm, "");
    // m1 finds its own row. The others fall back to it because it is the first village row: m2
    // stands earlier but is a city, and m9 is a later village.
    for (const char* fallsBack : {"m1", "m3", "m5", "absent", ""}) EXPECT_EQ(looksTable.GetLook(fallsBack)->id, "m1") << fallsBack;
}

TEST_F(StaticDataTest, MapLooksWithoutAVillageRowWarnAndLeaveOtherMapsAlone) {
    std::string looks = Table("MapLook", {"m2,城,city,g_city,f_city,"});
    LogCapture log;
    ASSERT_TRUE(Load({{"MapLook", looks.c_str()}}));
    EXPECT_EQ(WarningsBesideEmptyTables(log),
              std::vector<std::string>{"静态表 Assets/Game/Csv/MapLook.csv: 没有 look 为 village 的行，未列出的地图保留模板的地面"});
    // With no village row there is nothing to fall back to, so the result is null and a caller has
    // to check it.
    EXPECT_EQ(StaticDataInterface::MapLookInfo().GetLook("m1"), nullptr);
    EXPECT_NE(StaticDataInterface::MapLookInfo().GetLook("m2"), nullptr);
}

TEST_F(StaticDataTest, EmptyNumericFieldsReadZero) {
    // The fifth and sixth fields are empty. Empty reads as 0, while text that is not a number
    // stops the loading.
    std::string buff = Table("Buff", {"b1,备注,勇气,攻击提升,,,5,3"});
    ASSERT_TRUE(Load({{"Buff", buff.c_str()}}));
    const StaticData::Static_Buff_t* row = StaticDataInterface::BuffInfo().GetDataById("b1");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->continueTime, 0);
    EXPECT_EQ(row->resetType, 0);
    EXPECT_EQ(row->getPropertyTypes, "5");
}

TEST_F(StaticDataTest, MissingFileGivesAnEmptyTableAndLoadingGoesOn) {
    std::string worker = Table("Worker", {"1,一人,1"});
    ASSERT_TRUE(Load({{"Prop", nullptr}, {"Worker", worker.c_str()}}));
    EXPECT_TRUE(StaticDataInterface::PropInfo().GetAllData().empty());
    // The worker table loads after the prop table, so a row here shows that the missing file did
    // not end the loading.
    EXPECT_NE(StaticDataInterface::workerInfo().GetFirstData(), nullptr);
}

// Tables without a data row load, with a warning naming the file: a header alone, or an empty file.
TEST_F(StaticDataTest, ATableWithoutRowsLoadsWithAWarningNamingItsFile) {
    std::string worker = Table("Worker", {"1,一人,1"});
    LogCapture log;
    // Reward is written as a file of no bytes, while texts and Prop keep their header lines; all
    // three must give the same warning.
    ASSERT_TRUE(Load({{"Reward", ""}, {"Worker", worker.c_str()}}));
    auto warned = [&log](const std::string& table) {
        auto texts = log.Texts(platform::LogLevel::Warning);
        // Compares the full text and asks for exactly one, so a table reported twice would fail as
        // well.
        return std::count(texts.begin(), texts.end(), "表没有数据行: Assets/Game/Csv/" + table + ".csv") == 1;
    };
    for (const char* table : {"Reward", "texts", "Prop"}) EXPECT_TRUE(warned(table)) << table;
    EXPECT_FALSE(warned("Worker"));
}

struct FailureCase {
    const char* name;
    const char* table;
    std::vector<std::string> lines;  // data lines after the table's header, or the whole text when raw
    bool raw = false;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class StaticDataFailure : public StaticDataTest, public ::testing::WithParamInterface<FailureCase> {};

// A table that fails stops the loading: later tables stay empty and Init reports false.
TEST_P(StaticDataFailure, StopsTheLoadingWithAnError) {
    const FailureCase& c = GetParam();
    // Raw cases bring their own header, which is what they need to break.
    std::string text = c.raw ? CsvText(c.lines) : Table(c.table, c.lines);
    // The worker table gets a row on purpose: finding none afterwards means that loading never got
    // that far, not that the file was empty.
    std::string worker = Table("Worker", {"1,一人,1"});
    LogCapture log;
    EXPECT_FALSE(Load({{c.table, text.c_str()}, {"Worker", worker.c_str()}}));
    // At least one, since the number of errors logged on the way out is not part of the rule.
    EXPECT_GE(log.Count(platform::LogLevel::Error), 1u);
    EXPECT_EQ(StaticDataInterface::workerInfo().GetFirstData(), nullptr);
    // In the DuplicateId case the first p1 row is good, so this also asks that a failed table
    // keeps no rows read before the error.
    EXPECT_TRUE(StaticDataInterface::PropInfo().GetAllData().empty());
}

// A repeated id ends the loading here, unlike a repeated Chinese text, which only warns. The
// MissingColumn text is well formed, with four fields in both header and data, so it is the absent
// type column that fails. MalformedCsv repeats the id column, which CSVReader itself rejects.
INSTANTIATE_TEST_SUITE_P(
    Cases, StaticDataFailure,
    ::testing::Values(FailureCase{"DuplicateId", "Prop", {"p1,木剑,说明,i1,1", "p1,铁剑,说明,i2,1"}},
                      FailureCase{"DuplicateConfig", "Config", {"A,说明,1", "A,说明,2"}},
                      FailureCase{"DuplicateLevel", "Level", {"1,10", "1,20"}},
                      FailureCase{"DuplicateShop", "Shop", {"s,icon,名,说明,5,p1,1", "s,icon,名,说明,5,p1,1"}},
                      FailureCase{"IntNotANumber", "Prop", {"p1,木剑,说明,i1,一"}},
                      FailureCase{"IntWithFraction", "Level", {"1,10.5"}},
                      FailureCase{"IntWithTwoSigns", "Level", {"1,+-5"}},
                      FailureCase{"FloatNotANumber", "SoundRes", {"s1,点击,click,loud"}},
                      FailureCase{"MissingColumn", "Prop", {"id,name,describe,imageId", "说明", "p1,木剑,说明,i1"}, true},
                      FailureCase{"MalformedCsv", "Prop", {"id,name,describe,imageId,type,id", "说明"}, true}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

}  // namespace
