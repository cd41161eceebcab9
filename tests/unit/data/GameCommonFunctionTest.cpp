/*
 * Checks how GameCommonFunction turns a text with tags into the shown text, how it formats
 * numbers, and which name and icon belong to a player property. GetText first looks the text up in
 * the text table for the current language, then replaces the tags with values from two registered
 * sources. The fixture registers one fake for both, and tests fill its maps before calling
 * GetText. Sources, language and text table outlive a single test, so each change to them has to
 * be undone.
 */
#include "data/GameCommonFunction.h"

#include <gtest/gtest.h>

#include <map>

#include "DataTestSupport.h"
#include "data/StaticDataInterface.h"

namespace {

using testsupport::LogCapture;

// Values the tags read, recorded so the tests can see which source answered.
class FakeSources : public ITextParameterSource, public ITextPlayerSource {
public:
    // The flag picks the table, so the same key can hold different values: with key 3 as 2.5 and
    // 9, a mix-up of the two tags shows in the result. A key never set reads 0.
    float GetGlobalParemeterValue(int ikey, bool isGlobal) override {
        auto& table = isGlobal ? globals : parameters;
        auto it = table.find(ikey);
        return it == table.end() ? 0.0f : it->second;
    }
    int GetPropertyNumber(PlayerPropertyType type) override {
        auto it = properties.find(type);
        return it == properties.end() ? 0 : it->second;
    }
    // An unlisted building is level 1, not 0, which tells an answer of this fake from the 0
    // expected when no source is registered.
    int GetBuildingLevel(const std::string& buildingID) override {
        auto it = buildings.find(buildingID);
        return it == buildings.end() ? 1 : it->second;
    }
    std::map<int, float> parameters, globals;
    std::map<PlayerPropertyType, int> properties;
    std::map<std::string, int> buildings;
};

class GetTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameCommonFunction::SetTextParameterSource(&sources);
        GameCommonFunction::SetTextPlayerSource(&sources);
    }
    // Runs while the sources member still exists, so the registration is gone before the object it
    // names is destroyed. The language goes back to ZH because later tests count on untranslated
    // text coming back unchanged.
    void TearDown() override {
        GameCommonFunction::SetTextParameterSource(nullptr);
        GameCommonFunction::SetTextPlayerSource(nullptr);
        StaticDataInterface::TextInfo().SetLanguage("ZH");
    }
    FakeSources sources;
};

struct TextCase {
    const char* name;
    std::string text;
    std::string expected;
};

void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

class PlaceholderCases : public GetTextTest, public ::testing::WithParamInterface<TextCase> {
protected:
    // The base SetUp registers the fake; without that call the maps filled here would never be
    // read. Key 0 holds 7 so that a tag whose key is not a number can be seen to read key 0.
    void SetUp() override {
        GetTextTest::SetUp();
        sources.parameters = {{3, 2.5f}, {4, 4.0f}, {0, 7.0f}, {5, 12345678.0f}, {6, -3.0f}, {7, 0.1f}};
        sources.globals = {{3, 9.0f}, {1, 1.5f}};
        sources.properties = {{PlayerPropertyType::GOLD, 120}, {PlayerPropertyType::CUR_WORKMAN, 6}};
        sources.buildings = {{"b2", 3}};
    }
};

TEST_P(PlaceholderCases, Resolve) { EXPECT_EQ(GameCommonFunction::GetText(GetParam().text), GetParam().expected); }

// In the unclosed global case the parameter pass turns the inner tag into 4 and uses up the only
// closing bracket. The global pass then finds no end to its tag and leaves the rest as it stands,
// so 1.5 never appears.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlaceholderCases,
    ::testing::Values(
        TextCase{"Fraction", "金币<parameter:3>个", "金币2.5个"},
        TextCase{"Whole", "金币<parameter:4>个", "金币4个"},
        TextCase{"Exponent", "<parameter:5>", "1.234568E+07"},
        TextCase{"Negative", "<parameter:6>", "-3"},
        TextCase{"Tenth", "<parameter:7>", "0.1"},
        TextCase{"NeverSetReadsZero", "<parameter:99>", "0"},
        TextCase{"SameTagTwice", "<parameter:3>和<parameter:3>", "2.5和2.5"},
        TextCase{"GlobalIsNotTheMapParameter", "<globalParameter:3>/<parameter:3>", "9/2.5"},
        TextCase{"ExtraPartsIgnored", "<parameter:3:x:y>", "2.5"},
        TextCase{"NonNumericKeyReadsKeyZero", "<parameter:abc>", "7"},
        TextCase{"PlayerProperty", "金币:<playerPropertyType:2> 工人:<playerPropertyType:37>", "金币:120 工人:6"},
        TextCase{"BuildingLevel", "<buildingLevel:b2>级,<buildingLevel:b1>级", "3级,1级"},
        TextCase{"UnclosedTagStops", "<parameter:3> <parameter:4", "2.5 <parameter:4"},
        TextCase{"UnclosedLaterKindStopsAfterEarlierKinds", "<globalParameter:1 <parameter:4>",
                 "<globalParameter:1 4"},
        TextCase{"LineBreak", "第一行\\n第二行", "第一行\n第二行"},
        TextCase{"UnknownKindStaysAsWritten", "<prop:1><parameter:4>", "<prop:1>4"},
        TextCase{"NoTags", "欢迎来到村庄", "欢迎来到村庄"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// The parameter pass runs before the global pass: a map-parameter tag written inside a global
// one is resolved first, which only that order can give.
TEST_F(GetTextTest, MapParametersAreResolvedBeforeGlobalOnes) {
    // The inner tag gives 1, which makes the outer one a plain tag for global key 1, and that
    // reads 8.
    sources.parameters = {{2, 1.0f}};
    sources.globals = {{1, 8.0f}};
    EXPECT_EQ(GameCommonFunction::GetText("<globalParameter:<parameter:2>>"), "8");
}

TEST_F(GetTextTest, UnknownPropertyTagReadsZeroFromThePlayer) {
    sources.properties = {{PlayerPropertyType::NONE, 0}};
    EXPECT_EQ(GameCommonFunction::GetText("<playerPropertyType:金币>"), "0");
}

// Undoes the registration made in SetUp. The building level reads 0 here, where the fake would
// have said 1.
TEST_F(GetTextTest, NoSourcesRegisteredReadsZero) {
    GameCommonFunction::SetTextParameterSource(nullptr);
    GameCommonFunction::SetTextPlayerSource(nullptr);
    EXPECT_EQ(GameCommonFunction::GetText("<parameter:1>,<playerPropertyType:2>,<buildingLevel:b>"), "0,0,0");
}

// Placeholders are filled in after the translation, so a translated text keeps its live values.
TEST_F(GetTextTest, TranslatedTextsResolveTheirTags) {
    testsupport::TempDir dir("texts");
    dir.Write("Assets/Game/Csv/texts.csv", testsupport::CsvText({"TID,ZH,TW,JP,VN,EN", "编号,中文,繁体,日文,越南文,英文",
                                                                 "T1,金币<parameter:3>个,金幣<parameter:3>個,金貨<parameter:3>枚,"
                                                                 "<parameter:3> vàng,<parameter:3> gold\\nin the bag"}));
    // Declared after dir, so it is destroyed first: the previous root is back before the directory
    // is deleted.
    testsupport::DevelopmentRoot root(dir.Path());
    ASSERT_TRUE(StaticDataInterface::TextInfo().Load());
    sources.parameters = {{3, 2.5f}};
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ZH", "金币2.5个"}, {"TW", "金幣2.5個"}, {"JP", "金貨2.5枚"}, {"VN", "2.5 vàng"}, {"EN", "2.5 gold\nin the bag"}};
    // The row is found by its Chinese text with the tag still in it. Were the tag filled in first,
    // the lookup would be for 金币2.5个, which no row has.
    for (const auto& [language, expected] : cases) {
        StaticDataInterface::TextInfo().SetLanguage(language);
        EXPECT_EQ(GameCommonFunction::GetText("金币<parameter:3>个"), expected) << language;
    }
    // The table is shared by the whole process; the next test needs this same text to be missing
    // from it.
    StaticDataInterface::TextInfo().Clear();
}

TEST_F(GetTextTest, TranslationMissingOutsideChineseIsEmpty) {
    StaticDataInterface::TextInfo().SetLanguage("EN");
    LogCapture log;
    EXPECT_EQ(GameCommonFunction::GetText("金币<parameter:3>个"), "");
    // Counted before the empty text is asked for, so the one warning belongs to the missing
    // translation.
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 1u);
    EXPECT_EQ(GameCommonFunction::GetText(""), "");
}

// 1234567 just fits seven digits and stays plain, while 12345678 is rounded and takes an exponent.
// On the small side 0.0001 stays plain and 0.00001 becomes 1E-05. Negative zero loses its sign.
TEST(FormatFloat, GeneralShortFormWithSevenDigits) {
    const std::vector<std::pair<float, std::string>> cases = {
        {5.0f, "5"},          {2.5f, "2.5"},          {0.1f, "0.1"},       {12345678.0f, "1.234568E+07"},
        {-3.0f, "-3"},        {1234567.0f, "1234567"}, {0.0001f, "0.0001"}, {0.00001f, "1E-05"},
        {1.0f / 3, "0.3333333"}, {-0.0f, "0"},         {100.0f, "100"},     {2.5e-5f, "2.5E-05"},
        {1e10f, "1E+10"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(GameCommonFunction::FormatFloat(value), expected) << value;
    EXPECT_EQ(GameCommonFunction::FormatFloat(1.0f / 0.0f), "Infinity");
    EXPECT_EQ(GameCommonFunction::FormatFloat(-1.0f / 0.0f), "-Infinity");
    EXPECT_EQ(GameCommonFunction::FormatFloat(0.0f / 0.0f), "NaN");
}

// Rounding comes before the zeros are cut: 0.996 becomes 1.00 and then 1, and -0.004 ends as 0
// without a minus sign. Unlike FormatFloat, 0.01666667 is cut to 0.02.
TEST(FormatAmount, AtMostTwoDecimalsWithoutTrailingZeros) {
    const std::vector<std::pair<float, std::string>> cases = {
        {15.833333f, "15.83"}, {0.01666667f, "0.02"}, {20.0f, "20"},   {2.5f, "2.5"},     {0.004f, "0"},
        {-0.004f, "0"},        {1234567.0f, "1234567"}, {-3.25f, "-3.25"}, {0.996f, "1"},  {7.1f, "7.1"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(GameCommonFunction::FormatAmount(value), expected) << value;
}

TEST(PropertyDisplay, NamesAndIcons) {
    struct Case {
        PlayerPropertyType type;
        const char* name;
        const char* icon;
    };
    // The two workman properties share a name and an icon. A property without a display entry, and
    // a bare number such as 99, give empty strings for both.
    const std::vector<Case> cases = {
        {PlayerPropertyType::DIAMOND, "钻石", "Assets/UI/Image/icon_diamond.png"},
        {PlayerPropertyType::GOLD, "金币", "Assets/UI/Image/icon.png"},
        {PlayerPropertyType::CUR_HP, "兵力", "Assets/UI/Image/img_hp.png"},
        {PlayerPropertyType::ATTACK, "武器", "Assets/UI/Image/img_attack.png"},
        {PlayerPropertyType::CUR_DEFENSE, "防具", "Assets/UI/Image/img_defense.png"},
        {PlayerPropertyType::WORKMAN, "工人", "Assets/UI/Image/img_work.png"},
        {PlayerPropertyType::CUR_WORKMAN, "工人", "Assets/UI/Image/img_work.png"},
        {PlayerPropertyType::FOOD, "粮食", "Assets/UI/Image/img_food.png"},
        {PlayerPropertyType::WOOD, "木材", "Assets/UI/Image/img_wood.png"},
        {PlayerPropertyType::STONE, "石头", "Assets/UI/Image/img_stone.png"},
        {PlayerPropertyType::IRON, "铁矿", "Assets/UI/Image/img_iron.png"},
        {PlayerPropertyType::CUR_PEOPLE, "人口", "Assets/UI/Image/icon_reply.png"},
        {PlayerPropertyType::PRESTIGE, "经验", "Assets/UI/Image/img_exp.png"},
        {PlayerPropertyType::CRIT_RATE, "", ""},
        {PlayerPropertyType::NONE, "", ""},
        {static_cast<PlayerPropertyType>(99), "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameCommonFunction::GetImagePlayerPropertyName(c.type), c.name) << static_cast<int>(c.type);
        EXPECT_EQ(GameCommonFunction::GetImagePathByPlayerPropertyType(c.type), c.icon) << static_cast<int>(c.type);
    }
}

}  // namespace
