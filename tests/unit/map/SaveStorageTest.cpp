// The save files: their forms, the map's runtime state through loads and saves, resets,
// failed writes, unsafe ids and the deletion of all progress.
#include <gtest/gtest.h>

#include <filesystem>

#include "MapTestSupport.h"
#include "map/SaveFileName.h"
#include "platform/Log.h"
#include "shell/WorldTimeManager.h"

namespace {

namespace fs = std::filesystem;
using maptest::MakeElement;
using maptest::MakeMap;
using maptest::MapEnvironment;
using testsupport::LogCapture;

// Exact text comparison in these tests starts at the very first byte: EF BB BF is the UTF-8 byte
// order mark, then come the declaration and the root element with xsi before xsd. Changing the
// order of the two namespaces or the line ends fails the form test even though the XML would mean
// the same.
constexpr const char* kHeader =
    "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<VariableData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n";

// Compares the whole document as text, so indentation, element order and number format are all
// part of the form: 1.5f must come out as "1.5" and a switch as "true". The setters mark the data
// as changed, which is why isChanged is written as true here and read back as true.
TEST(VariableDataFile, KeyedDictionaryForm) {
    VariableData vars;
    vars.SetParameter(3, 1.5f);
    vars.SetSwitch(2, true);
    std::string text, error;
    ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(vars, text, error));
    EXPECT_EQ(text, std::string(kHeader) +
                        "  <parameters>\n"
                        "    <item>\n"
                        "      <key>\n"
                        "        <int>3</int>\n"
                        "      </key>\n"
                        "      <value>\n"
                        "        <float>1.5</float>\n"
                        "      </value>\n"
                        "    </item>\n"
                        "  </parameters>\n"
                        "  <switchs>\n"
                        "    <item>\n"
                        "      <key>\n"
                        "        <int>2</int>\n"
                        "      </key>\n"
                        "      <value>\n"
                        "        <boolean>true</boolean>\n"
                        "      </value>\n"
                        "    </item>\n"
                        "  </switchs>\n"
                        "  <isChanged>true</isChanged>\n"
                        "</VariableData>\n");
    auto back = BinarySerializeOpt::XmlDeserializeFromXmlString<VariableData>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->parameters, vars.parameters);
    EXPECT_EQ(back->switchs, vars.switchs);
    EXPECT_TRUE(back->isChanged);

    // text still holds the first document at this point. Comparing for equality therefore also
    // shows that the call replaces its output string and does not append to it. An empty
    // dictionary is written as a self-closing element, not left out.
    VariableData empty;
    ASSERT_TRUE(BinarySerializeOpt::XmlSerializeToString(empty, text, error));
    EXPECT_EQ(text, std::string(kHeader) + "  <parameters />\n  <switchs />\n  <isChanged>false</isChanged>\n</VariableData>\n");
}

TEST(VariableDataFile, DictionaryReading) {
    const std::string open = "<VariableData xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    // Wraps a body in a root element that declares only the xsi prefix. An inner element that
    // wants xsd has to declare it itself, as the second entry of the order check does.
    auto read = [&](const std::string& body) { return BinarySerializeOpt::XmlDeserializeFromXmlString<VariableData>(open + body + "</VariableData>"); };
    auto item = [](const std::string& key, const std::string& value) {
        return "<item><key>" + key + "</key><value>" + value + "</value></item>";
    };

    // Four spellings of no entries: self-closed, an open and close pair, whitespace only, and the
    // dictionary missing altogether. Each must give an empty dictionary, not a failed read.
    for (const std::string& empty : std::vector<std::string>{"<parameters />", "<parameters></parameters>", "<parameters>\n  </parameters>", ""}) {
        auto vars = read(empty);
        ASSERT_TRUE(vars) << empty;
        EXPECT_TRUE(vars->parameters.empty());
    }
    // Entries keep the file's order; inner elements may carry namespace declarations.
    auto ordered = read("<parameters>" + item("<int>9</int>", "<float>1</float>") +
                        item("<int xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">2</int>", "<float>-0.5</float>") + "</parameters>");
    ASSERT_TRUE(ordered);
    // Copied into a vector so that the order takes part in the comparison. A container sorted by
    // key would yield 2 before 9 and fail here.
    std::vector<std::pair<int32_t, float>> entries(ordered->parameters.begin(), ordered->parameters.end());
    EXPECT_EQ(entries, (std::vector<std::pair<int32_t, float>>{{9, 1.0f}, {2, -0.5f}}));

    // Starts after the good reads, and each bad body below is expected to log one warning, which
    // makes the total of seven. A new case in the list needs the count raised with it.
    LogCapture log;
    // One fault per body: a key used twice, no value, value before key, a key of the wrong element
    // type, a float and a boolean that do not parse, and an entry not named item. One bad entry
    // refuses the whole object; in the first body even the good entry for key 1 is lost.
    for (const std::string& bad : std::vector<std::string>{
             "<parameters>" + item("<int>1</int>", "<float>1</float>") + item("<int>1</int>", "<float>2</float>") + "</parameters>",
             "<parameters><item><key><int>1</int></key></item></parameters>",
             "<parameters><item><value><float>1</float></value><key><int>1</int></key></item></parameters>",
             "<parameters>" + item("<long>1</long>", "<float>1</float>") + "</parameters>",
             "<parameters>" + item("<int>1</int>", "<float>x</float>") + "</parameters>",
             "<parameters><entry /></parameters>",
             "<switchs>" + item("<int>1</int>", "<boolean>maybe</boolean>") + "</switchs>",
         }) {
        EXPECT_FALSE(read(bad)) << bad;
    }
    EXPECT_EQ(log.Count(platform::LogLevel::Warning), 7u);
    EXPECT_NE(log.Texts(platform::LogLevel::Warning)[0].find("duplicate key in dictionary parameters"), std::string::npos);
}

ElementRuntimeDataBase UnusualState() {
    ElementRuntimeDataBase state(ElementType::PRODUCE);
    state.mActive(false);
    state.mCurTapTimes(-3);
    state.mCoolDown(12.75f);
    state.mCoolDownStartTime(1781524800.125);
    state.mCoolDownEndClicked(false);
    state.mMapActiveTimes(2147483647);
    state.mElementActiveTimes(5);
    return state;
}

TEST(ElementStateFile, NineFieldsReadBack) {
    ElementRuntimeDataBase state = UnusualState();
    // The marked pass has to come first: the state arrives marked by its setters, and ClearChanged
    // only turns the mark off. The flag is checked in both positions because it travels in the
    // encoded bytes too.
    for (bool changed : {true, false}) {
        if (!changed) state.ClearChanged();
        std::string error;
        auto back = BinarySerializeOpt::DecodeElementState(BinarySerializeOpt::EncodeElementState(state), error);
        ASSERT_TRUE(back) << error;
        EXPECT_EQ(*back, state);
        EXPECT_EQ(back->IsChanged(), changed);
    }
    ElementRuntimeDataBase fresh;
    EXPECT_TRUE(fresh.mActive());
    EXPECT_TRUE(fresh.mCoolDownEndClicked());
    EXPECT_FALSE(fresh.IsChanged());
    fresh.mCurTapTimes(0);  // a set marks even when the value stays
    EXPECT_TRUE(fresh.IsChanged());
}

TEST(ElementStateFile, DamagedFilesAreRefused) {
    const std::string good = BinarySerializeOpt::EncodeElementState(UnusualState());
    std::string flipped = good;
    // Damages a byte in the middle while length, leading bytes and version stay right, so that
    // only the checksum can report it. badBool below changes the same byte without a new checksum
    // and is refused for the same reason.
    flipped[10] ^= 0x01;
    std::string version = good;
    // Byte 4 follows the four leading bytes and holds the version. The expected message names
    // version 9, so this check must be reported ahead of any checksum mismatch.
    version[4] = 9;
    std::string badBool = good;
    badBool[10] = 2;
    struct Case {
        std::string bytes;
        const char* error;
    };
    // The first three cases share one message: a file one byte short, an empty one, and one of the
    // right length whose first four bytes differ. The error text is matched by fragment, so
    // wording around it may change.
    for (const Case& c : std::vector<Case>{{good.substr(0, good.size() - 1), "not an element state file"},
                                           {"", "not an element state file"},
                                           {"XXXX" + good.substr(4), "not an element state file"},
                                           {flipped, "checksum"},
                                           {version, "version 9"},
                                           {badBool, "checksum"}}) {
        std::string error;
        EXPECT_FALSE(BinarySerializeOpt::DecodeElementState(c.bytes, error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(SaveFileNames, PlainIdsKeepTheirNamesUnsafeOnesAreEscapedReversibly) {
    // These look close to the escaped cases but must pass untouched: dots inside a name, a leading
    // dot, a space, non-ASCII text, and "x.tmp2", which merely begins like the temporary suffix.
    // Escaping more than needed would change the file names of existing saves.
    for (const std::string& plain : std::vector<std::string>{"m1", "map2", "树木_1", "a..b", "a b", ".hidden", "x.tmp2"}) {
        EXPECT_EQ(SaveFileName::Encode(plain), plain);
        EXPECT_EQ(SaveFileName::MapDirectory(plain), plain);
    }
    struct Case {
        std::string id, name;
    };
    // The percent sign must itself be escaped, or decoding would be ambiguous: "%41" is stored as
    // "%2541" and comes back as "%41", while a plain "%41" would decode to "A". The last id is
    // built with an explicit length of 5, because a bare char pointer would end at the zero byte.
    for (const Case& c : std::vector<Case>{{"../evil", "..%2Fevil"},
                                           {"..", "%2E%2E"},
                                           {".", "%2E"},
                                           {"a\\b", "a%5Cb"},
                                           {"tab\there", "tab%09here"},
                                           {"100%", "100%25"},
                                           {"%41", "%2541"},
                                           {"x.tmp", "x%2Etmp"},
                                           {std::string("nul\0x", 5), "nul%00x"}}) {
        EXPECT_EQ(SaveFileName::Encode(c.id), c.name);
        EXPECT_EQ(SaveFileName::Decode(c.name), c.id);
        EXPECT_EQ(c.name.find('/'), std::string::npos);
    }
    // The names of the root's files and their companions (the player's backup, temporary and
    // set-aside copies) are never taken by a map's directory.
    for (const Case& c : std::vector<Case>{{"user_data", "%75ser_data"},
                                           {"user_data.bak", "%75ser_data.bak"},
                                           {"user_data.unreadable-5", "%75ser_data.unreadable-5"},
                                           {"global_variable_data.tmp", "%67lobal_variable_data%2Etmp"},
                                           {"user_data./x", "%75ser_data.%2Fx"}}) {
        // A reserved name is broken by escaping its first letter: u is hex 75, g is hex 67. This
        // adds to the ordinary escapes, so "global_variable_data.tmp" also has the dot of ".tmp"
        // escaped. Decode undoes both in one pass.
        EXPECT_EQ(SaveFileName::MapDirectory(c.id), c.name);
        EXPECT_EQ(SaveFileName::Decode(c.name), c.id);
    }
    // Only the reserved name alone or followed by a dot is altered, so "user_data2" keeps its
    // name. In the next line "zz" is not hexadecimal, and Decode leaves such a sequence as it
    // stands.
    EXPECT_EQ(SaveFileName::MapDirectory("user_data2"), "user_data2");
    EXPECT_EQ(SaveFileName::Decode("%zz"), "%zz");
    EXPECT_EQ(SaveFileName::ElementFile("m1"), "element_m1");
}

// Fixture with one environment, one content tree and the process-wide map manager. Members are
// constructed in the order they are declared, and env must stay ahead of content, which is given
// env.dir. SetUp runs after all of them, so the default map "m" is on disk before a test body
// loads it.
class SaveStorageTest : public ::testing::Test {
protected:
    void SetUp() override { content.WriteMap(Map()); }

    // The default map covers the cases of the load filter: m1 with a fixed type, c1 whose type a
    // test can switch between two loads, and n0 of type NONE, for which no stored state is
    // accepted.
    static MapData Map(MapResetType resetType = MapResetType::NONE, ElementType c1Type = ElementType::COLLECTION) {
        return MakeMap("m", {MakeElement<ElementDataMonster>("m1", ElementType::MONSTER), MakeElement("c1", c1Type),
                             MakeElement("n0", ElementType::NONE)},
                       resetType);
    }
    // A freshly built state counts as unchanged, and a save skips unchanged states. Going through
    // the setter marks it, even when taps is 0, so the next SaveMapData writes it.
    std::shared_ptr<ElementRuntimeDataBase> Changed(ElementType type, int taps) {
        auto state = std::make_shared<ElementRuntimeDataBase>(type);
        state->mCurTapTimes(taps);
        return state;
    }
    std::optional<std::string> Read(const std::string& relative) {
        return platform::FileSystem::GetInstance().ReadFile(env.SavePath(relative));
    }
    // Dereferences without a check, so a LoadMapData must have succeeded first. It asks the
    // manager again on each call; a reference kept across a later load could refer to the earlier
    // map data.
    MapRuntimeData& Runtime() { return *manager.GetMapRuntimeData(); }

    MapEnvironment env{"map-save"};
    maptest::ContentTree content{env.dir};
    MapDataManager& manager = MapDataManager::GetInstance();
};

// Entering a map for the first time makes its directory and takes the current time as start time,
// marked for saving. The save then puts that time into the preferences under the map's id, not
// into the directory, which is why the file list stays empty afterwards.
TEST_F(SaveStorageTest, FirstEntryCreatesTheDirectoryOnly) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_TRUE(fs::is_directory(env.SavePath("m")));
    EXPECT_TRUE(env.SaveFiles("m").empty());
    EXPECT_EQ(Runtime().mapStartTime(), MapEnvironment::kStartMs);
    EXPECT_TRUE(Runtime().isStartTimeChanged);

    LogCapture log;
    manager.SaveMapData();
    EXPECT_TRUE(env.SaveFiles("m").empty());
    EXPECT_EQ(platform::Preferences::GetInstance().GetString("MAP_START_TIME_m"), std::to_string(MapEnvironment::kStartMs));
    // The whole log is compared: start, zero elements, start time, finish. There is no line about
    // parameters, since untouched variable data is not written.
    EXPECT_EQ(log.Texts(platform::LogLevel::Log), (std::vector<std::string>{"保存地图运行数据开始", "保存元素数量:0", "保存进入地图时间",
                                                                            "保存地图运行数据完成"}));
}

TEST_F(SaveStorageTest, StoredStartTimeIsTakenOnlyWhenItParses) {
    struct Case {
        std::string stored;
        int64_t startTime;
        bool marked;
    };
    // Negative numbers and zero are accepted as they are. Text with trailing characters and a
    // number above the 64-bit limit of 9223372036854775807 count as no value: the clock's time is
    // used and marked, so that the next save replaces the bad entry.
    for (const Case& c : std::vector<Case>{{"1700000000123", 1700000000123, false},
                                           {"-5", -5, false},
                                           {"0", 0, false},
                                           {"", MapEnvironment::kStartMs, true},
                                           {"abc", MapEnvironment::kStartMs, true},
                                           {"12x", MapEnvironment::kStartMs, true},
                                           {"99999999999999999999", MapEnvironment::kStartMs, true}}) {
        platform::Preferences::GetInstance().SetString("MAP_START_TIME_m", c.stored);
        ASSERT_TRUE(manager.LoadMapData("m", "1")) << c.stored;
        EXPECT_EQ(Runtime().mapStartTime(), c.startTime) << c.stored;
        EXPECT_EQ(Runtime().isStartTimeChanged, c.marked) << c.stored;
    }
}

TEST_F(SaveStorageTest, SavedStateLoadsBackAndUnchangedStatesAreNotRewritten) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    Runtime().variableData.SetParameter(3, 1.5f);
    Runtime().variableData.SetSwitch(2, true);
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 4));
    manager.AddElementRuntimeData("c1", Changed(ElementType::COLLECTION, 2));
    {
        // Scoped so that this capture ends before the second one below begins. Index 0 is the
        // start message, which puts the element count at 1 and the parameters at 2.
        LogCapture log;
        manager.SaveMapData();
        EXPECT_EQ(log.Texts(platform::LogLevel::Log)[1], "保存元素数量:2");
        EXPECT_EQ(log.Texts(platform::LogLevel::Log)[2], "保存参数数据");
    }
    EXPECT_EQ(env.SaveFiles("m"), (std::vector<std::string>{"VariableData", "element_c1", "element_m1"}));
    EXPECT_FALSE(Runtime().variableData.isChanged);
    EXPECT_FALSE(manager.GetElementRuntimeData("m1")->IsChanged());

    // Drops the state held in memory, so the values checked after the next load can only come from
    // the files.
    manager.ClearMapData();
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_EQ(Runtime().variableData.GetParameter(3), 1.5f);
    EXPECT_TRUE(Runtime().variableData.GetSwitch(2));
    EXPECT_FALSE(Runtime().variableData.isChanged);
    EXPECT_FALSE(Runtime().isStartTimeChanged);
    ASSERT_TRUE(manager.GetElementRuntimeData("m1"));
    EXPECT_EQ(manager.GetElementRuntimeData("m1")->mCurTapTimes(), 4);
    EXPECT_FALSE(manager.GetElementRuntimeData("m1")->IsChanged());

    LogCapture log;
    manager.SaveMapData();
    // Loaded data is unmarked, so a save straight after a load has nothing to write: no elements,
    // no parameters and no start time between the start and finish lines.
    EXPECT_EQ(log.Texts(platform::LogLevel::Log), (std::vector<std::string>{"保存地图运行数据开始", "保存元素数量:0", "保存地图运行数据完成"}));
}

// Saving does not check states against the map, so all four files are written, even for "gone",
// which the map lacks. The check happens on load: c1 is dropped as its stored type no longer
// matches, n0 because its type is NONE, and "gone" because the map has no such element.
TEST_F(SaveStorageTest, StatesThatNoLongerFitTheMapAreDroppedAndDeleted) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.AddElementRuntimeData("c1", Changed(ElementType::COLLECTION, 1));
    manager.AddElementRuntimeData("n0", Changed(ElementType::NONE, 1));
    manager.AddElementRuntimeData("gone", Changed(ElementType::NPC, 1));
    manager.SaveMapData();
    ASSERT_EQ(env.SaveFiles("m").size(), 4u);

    content.WriteMap(Map(MapResetType::NONE, ElementType::EMPTY));  // c1 changed its type
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_TRUE(manager.GetElementRuntimeData("m1"));
    EXPECT_FALSE(manager.GetElementRuntimeData("c1"));
    EXPECT_FALSE(manager.GetElementRuntimeData("n0"));
    EXPECT_FALSE(manager.GetElementRuntimeData("gone"));
    // The load queues the dropped ids here, and the next save carries out the deletion. Variable
    // data and start time play no part, so element_m1 is all that is left.
    EXPECT_EQ(Runtime().deleteElementIds.size(), 3u);
    manager.SaveMapData();
    EXPECT_EQ(env.SaveFiles("m"), (std::vector<std::string>{"element_m1"}));
}

// Removing a stored state queues its id for deletion, and adding the id again has to take it off
// the queue. If it stayed there, the save could delete the file that holds the new state.
TEST_F(SaveStorageTest, RemoveThenAddBeforeASaveKeepsTheNewState) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.SaveMapData();
    manager.RemoveElementRuntimeData("m1");
    manager.RemoveElementRuntimeData("never");  // nothing stored: nothing to delete
    EXPECT_EQ(Runtime().deleteElementIds, std::vector<std::string>{"m1"});
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 9));
    EXPECT_TRUE(Runtime().deleteElementIds.empty());
    manager.SaveMapData();
    // Reads the file itself and not the manager's copy, which would show 9 even if nothing had
    // reached the disk.
    auto state = BinarySerializeOpt::BinaryDeSerilalize(env.SavePath("m/element_m1"));
    ASSERT_TRUE(state);
    EXPECT_EQ(state->mCurTapTimes(), 9);
}

TEST_F(SaveStorageTest, ResetElementKeepsVariablesResetAllClearsThem) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    Runtime().variableData.SetParameter(1, 5);
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.SaveMapData();

    // The reset works on the disk at once: the element file is gone and the start time is stored
    // as "0" without a SaveMapData in between. The variables survive both in memory and as a file.
    manager.ResetMapData(MapContentResetType::RESET_ELEMENT);
    EXPECT_EQ(env.SaveFiles("m"), std::vector<std::string>{"VariableData"});
    EXPECT_EQ(Runtime().variableData.GetParameter(1), 5.0f);
    EXPECT_EQ(platform::Preferences::GetInstance().GetString("MAP_START_TIME_m"), "0");

    manager.ResetMapData(MapContentResetType::RESET_ALL);
    EXPECT_EQ(Runtime().variableData.GetParameter(1), 0.0f);
    // The zero read above proves only that the memory was cleared. Clearing and loading again
    // shows that the file no longer holds the 5 either.
    manager.ClearMapData();
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_EQ(Runtime().variableData.GetParameter(1), 0.0f);
    EXPECT_TRUE(Runtime().changeElementDatas.empty());
}

TEST_F(SaveStorageTest, DailyResetOncePerLocalDay) {
    content.WriteMap(Map(MapResetType::DAILY_RESET));
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    Runtime().variableData.SetParameter(1, 5);
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.SaveMapData();

    // Advance counts in seconds. One minute must not cross local midnight, so the environment's
    // start time has to lie more than a minute before it. No reset means that the old start time
    // stays and the player receives no call.
    platform::DeviceClock::GetInstance().Advance(60);  // same day
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_TRUE(manager.GetElementRuntimeData("m1"));
    EXPECT_EQ(Runtime().mapStartTime(), MapEnvironment::kStartMs);
    EXPECT_TRUE(env.player.calls.empty());

    platform::DeviceClock::GetInstance().Advance(24 * 3600);
    // Read before the load and compared exactly afterwards, which works only while the clock
    // stands still between the two.
    const int64_t now = WorldTimeManager::GetInstance().GetNowTime();
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_FALSE(manager.GetElementRuntimeData("m1"));
    EXPECT_EQ(Runtime().variableData.GetParameter(1), 0.0f);  // the map resets everything by default
    EXPECT_EQ(Runtime().mapStartTime(), now);
    EXPECT_TRUE(Runtime().isStartTimeChanged);
    EXPECT_EQ(env.player.calls, std::vector<std::string>{"ClearExploreMaps m"});
    // Looked at before any further save: the reset itself removes the element file and leaves a
    // VariableData file behind. The save that follows stores the new start time, against which the
    // next load compares its day.
    EXPECT_EQ(env.SaveFiles("m"), std::vector<std::string>{"VariableData"});
    manager.SaveMapData();

    // A clock set back by a day resets too.
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.SaveMapData();
    // This call takes milliseconds, unlike Advance. The stored start time is by now a day and a
    // minute after kStartMs, so the clock jumps back by about two days. A test for later days
    // alone would miss this; any differing day has to reset.
    platform::DeviceClock::GetInstance().UseManualClock(MapEnvironment::kStartMs - 24 * 3600 * 1000);
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_FALSE(manager.GetElementRuntimeData("m1"));
    EXPECT_EQ(Runtime().mapStartTime(), MapEnvironment::kStartMs - 24 * 3600 * 1000);
}

// Uses a runtime object of its own that was never loaded and so has no map id. Its variables are
// marked, yet the save must stop with a warning before it creates even the save directory.
TEST_F(SaveStorageTest, SaveWithoutAMapWritesNothing) {
    LogCapture log;
    MapRuntimeData runtime;
    runtime.variableData.SetParameter(1, 1);
    runtime.SaveData();
    EXPECT_EQ(log.Texts(platform::LogLevel::Warning), std::vector<std::string>{"保存失败，大地图id不存在"});
    EXPECT_FALSE(fs::exists(env.SavePath("")));
}

TEST_F(SaveStorageTest, UnreadableElementFilesAreSkippedOneByOne) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 3));
    manager.SaveMapData();
    env.dir.Write("SaveData/m/element_", "ignored");
    env.dir.Write("SaveData/m/element_c1", "not a state");
    // A perfectly valid state with 8 taps under a temporary name. If the load took it for the
    // state of m1, the count below would be 8 instead of 3.
    env.dir.Write("SaveData/m/element_m1.tmp", BinarySerializeOpt::EncodeElementState(*Changed(ElementType::MONSTER, 8)));
    env.dir.Write("SaveData/m/VariableData", "<VariableData><parameters><item /></parameters></VariableData>");

    LogCapture log;
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_EQ(manager.GetElementRuntimeData("m1")->mCurTapTimes(), 3);
    EXPECT_EQ(Runtime().changeElementDatas.size(), 1u);
    EXPECT_TRUE(Runtime().variableData.parameters.empty());
    auto warnings = log.Texts(platform::LogLevel::Warning);
    // The broken variables give the first warning and element_c1 the other two, one from decoding
    // and one naming the file. The file without an id and the temporary copy are passed over
    // silently.
    ASSERT_EQ(warnings.size(), 3u);
    // rfind with position 0 looks at the start of the string only, so a result of 0 means that the
    // text has this prefix. The detail after it is left open.
    EXPECT_EQ(warnings[0].rfind("此xml无法转成对象: " + env.SavePath("m/VariableData") + ",", 0), 0u);
    EXPECT_EQ(warnings[1].rfind("无法反序列化", 0), 0u);
    EXPECT_EQ(warnings[2], "LoadData fail:element_c1");
}

// An unreadable state is moved aside whole before anything could overwrite it; the files kept
// aside are not read as states later.
TEST_F(SaveStorageTest, UnreadableFilesAreKeptAsideAndNeverOverwritten) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    const std::string brokenVariables = "<VariableData><parameters><item /></parameters></VariableData>";
    env.dir.Write("SaveData/m/VariableData", brokenVariables);
    env.dir.Write("SaveData/m/element_c1", "not a state");
    // This load meets both broken files. The new values are then set under the same names, so the
    // save would replace the broken content if it had not been moved.
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    Runtime().variableData.SetParameter(1, 5);
    manager.AddElementRuntimeData("c1", Changed(ElementType::COLLECTION, 4));
    manager.SaveMapData();

    // The part after the dash is not fixed, so the names are collected by their marker. Index 0 is
    // the variables' file because the listing is in byte order, where "V" precedes "e".
    std::vector<std::string> kept;
    for (const std::string& name : env.SaveFiles("m"))
        if (name.find(".unreadable-") != std::string::npos) kept.push_back(name);
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].rfind("VariableData.unreadable-", 0), 0u);
    EXPECT_EQ(kept[1].rfind("element_c1.unreadable-", 0), 0u);
    EXPECT_EQ(Read("m/" + kept[0]), brokenVariables);
    EXPECT_EQ(Read("m/" + kept[1]), "not a state");

    // An empty warning list shows two things at once: the files set aside are not parsed again, as
    // they would fail again, and the files written in their place are readable.
    LogCapture log;
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    EXPECT_TRUE(log.Texts(platform::LogLevel::Warning).empty());
    EXPECT_EQ(Runtime().variableData.GetParameter(1), 5.0f);
    EXPECT_EQ(manager.GetElementRuntimeData("c1")->mCurTapTimes(), 4);
}

TEST_F(SaveStorageTest, AnIdThatLooksLikeAKeptFileIsSavedAndLoaded) {
    MapData map = Map();
    // The element must be part of the written map, or the load would drop its state as unknown.
    // The dot of ".unreadable-" is escaped in the file name, which keeps a real id apart from a
    // file set aside.
    map.childs->front().elements->push_back(MakeElement("x.unreadable-1", ElementType::COLLECTION));
    content.WriteMap(map);
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    manager.AddElementRuntimeData("x.unreadable-1", Changed(ElementType::COLLECTION, 6));
    manager.SaveMapData();
    EXPECT_EQ(env.SaveFiles("m"), std::vector<std::string>{"element_x%2Eunreadable-1"});
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    ASSERT_TRUE(manager.GetElementRuntimeData("x.unreadable-1"));
    EXPECT_EQ(manager.GetElementRuntimeData("x.unreadable-1")->mCurTapTimes(), 6);
}

// Covers the four stores one after another: the map's variables, an element state, the global
// variables and the preferences. Each is saved once, changed in memory, then saved through a file
// system that fails, and must afterwards hold its old bytes.
TEST_F(SaveStorageTest, AFailedWriteLeavesEveryPreviousFileIntact) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    Runtime().variableData.SetParameter(1, 1);
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.GetMapGlobalData().variableData.SetSwitch(4, true);
    manager.SaveMapData();
    manager.SaveGlobalMapData();
    const std::string prefsPath = env.dir.Path("prefs.json");
    const auto before = std::vector<std::optional<std::string>>{Read("m/VariableData"), Read("m/element_m1"), Read("global_variable_data"),
                                                                platform::FileSystem::GetInstance().ReadFile(prefsPath)};

    Runtime().variableData.SetParameter(1, 2);
    manager.GetElementRuntimeData("m1")->mCurTapTimes(2);
    manager.GetMapGlobalData().variableData.SetSwitch(5, true);
    Runtime().mapStartTime(123);
    // Declared outside the inner block because the global instance points to it until
    // SetInstance(nullptr). It must outlive that use, and the reset must also come before Read,
    // which goes through the same instance.
    testsupport::HalfWritingFileSystem failing;
    platform::FileSystem::SetInstance(&failing);
    {
        LogCapture log;
        manager.SaveMapData();
        manager.SaveGlobalMapData();
        // Counts the states actually written, not those tried, so a failed write gives 0. The
        // warnings come in the order of the saves: element, then map variables, with the global
        // variables last.
        EXPECT_EQ(log.Texts(platform::LogLevel::Log)[1], "保存元素数量:0");
        auto warnings = log.Texts(platform::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 4u);
        EXPECT_EQ(warnings[0].rfind("此类无法转换成二进制 ", 0), 0u);
        EXPECT_EQ(warnings[1].rfind("此类无法转换成xml VariableData,", 0), 0u);
        EXPECT_EQ(warnings[3].rfind("此类无法转换成xml VariableData,", 0), 0u);
    }
    platform::FileSystem::SetInstance(nullptr);
    const auto after = std::vector<std::optional<std::string>>{Read("m/VariableData"), Read("m/element_m1"), Read("global_variable_data"),
                                                               platform::FileSystem::GetInstance().ReadFile(prefsPath)};
    EXPECT_EQ(after, before);
    // The directory listing shows that no half-written temporary file stays behind next to the two
    // intact ones.
    EXPECT_EQ(env.SaveFiles("m"), (std::vector<std::string>{"VariableData", "element_m1"}));

    // Everything stays marked, so the next save writes it.
    manager.SaveMapData();
    manager.SaveGlobalMapData();
    EXPECT_EQ(BinarySerializeOpt::BinaryDeSerilalize(env.SavePath("m/element_m1"))->mCurTapTimes(), 2);
    EXPECT_EQ(BinarySerializeOpt::XmlDeserialize<VariableData>(env.SavePath("m/VariableData"))->GetParameter(1), 2.0f);
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserialize<VariableData>(env.SavePath("global_variable_data"))->GetSwitch(5));
    // Loads the preferences from the file again. The value in memory could already be 123 after
    // the failed save and would prove nothing about the disk.
    platform::Preferences::GetInstance().Load(prefsPath);
    EXPECT_EQ(platform::Preferences::GetInstance().GetString("MAP_START_TIME_m"), "123");
}

TEST_F(SaveStorageTest, UnsafeIdsStayInsideTheSaveDirectory) {
    // The map id is that of the player's file and the element ids try path steps, a separator, the
    // temporary suffix and the escape sign. Each must end up as one plain file name.
    const std::vector<std::string> ids = {"../../escape", "..", "a/b", "x.tmp", "100%", "普通"};
    std::vector<std::shared_ptr<ElementDataBase>> elements;
    for (const std::string& id : ids) elements.push_back(MakeElement(id, ElementType::EMPTY));
    content.WriteMap(MakeMap("user_data", elements));

    ASSERT_TRUE(manager.LoadMapData("user_data", "1"));
    for (const std::string& id : ids) manager.AddElementRuntimeData(id, Changed(ElementType::EMPTY, 1));
    manager.SaveMapData();

    // Everything lies in the map's own directory, which does not take the player file's name.
    EXPECT_EQ(env.SaveFiles(), std::vector<std::string>{"%75ser_data"});
    // Two dots are escaped only where they are the whole id: ".." becomes "%2E%2E", but in
    // "../../escape" escaping the slashes is enough. Joined unescaped to the map's directory, that
    // id would climb two levels to the path checked below.
    EXPECT_EQ(env.SaveFiles("%75ser_data"),
              (std::vector<std::string>{"element_%2E%2E", "element_..%2F..%2Fescape", "element_100%25", "element_a%2Fb", "element_x%2Etmp",
                                        "element_普通"}));
    EXPECT_FALSE(fs::exists(env.dir.Path("escape")));

    manager.ClearMapData();
    // Finding each state under its original id shows that the load decodes the file names back
    // before it matches them with the map's elements.
    ASSERT_TRUE(manager.LoadMapData("user_data", "1"));
    for (const std::string& id : ids) EXPECT_TRUE(manager.GetElementRuntimeData(id)) << id;
}

TEST_F(SaveStorageTest, DeletingAllProgressIsAFreshStart) {
    ASSERT_TRUE(manager.LoadMapData("m", "1"));
    Runtime().variableData.SetParameter(1, 1);
    manager.AddElementRuntimeData("m1", Changed(ElementType::MONSTER, 1));
    manager.GetMapGlobalData().variableData.SetParameter(9, 9);
    manager.SaveMapData();
    manager.SaveGlobalMapData();
    // Planted by hand to show how far the deletion reaches: the player's file, a map that was
    // never loaded and its start time must go, while the sound setting in the same preferences
    // must stay.
    env.dir.Write("SaveData/user_data", "player");
    env.dir.Write("SaveData/other/element_x", "state of another map");
    platform::Preferences::GetInstance().SetString("MAP_START_TIME_other", "5");
    platform::Preferences::GetInstance().SetString("TapBGM", "1");

    manager.DeleteMapFile();
    EXPECT_TRUE(env.SaveFiles().empty());
    EXPECT_EQ(env.player.calls, std::vector<std::string>{"ResetUserData"});
    EXPECT_TRUE(manager.GetMapGlobalData().variableData.parameters.empty());
    // The current map stays loaded with emptied data, so Runtime() remains usable after the
    // deletion.
    EXPECT_TRUE(Runtime().changeElementDatas.empty());
    EXPECT_EQ(Runtime().variableData.GetParameter(1), 0.0f);
    auto& preferences = platform::Preferences::GetInstance();
    EXPECT_FALSE(preferences.HasKey("MAP_START_TIME_other"));
    EXPECT_TRUE(preferences.HasKey("TapBGM"));

    // A later save writes the fresh state only: no deleted progress comes back.
    manager.SaveMapData();
    manager.SaveGlobalMapData();
    EXPECT_FALSE(fs::exists(env.SavePath("global_variable_data")));
    // The emptied map variables are written again by this save, while the global ones are not.
    // Reading the file afterwards makes sure that it carries none of the old parameters.
    EXPECT_EQ(env.SaveFiles("m"), std::vector<std::string>{"VariableData"});
    EXPECT_TRUE(BinarySerializeOpt::XmlDeserialize<VariableData>(env.SavePath("m/VariableData"))->parameters.empty());
}

}  // namespace
