/*
 * Records a run to a JSON-lines file, replays it and checks that the journal reports the first
 * state field that differs. A recording opens with a header line holding format, version and seed;
 * the lines after it carry a frame number and that frame's input, network results or state check.
 * The replay asks for them in the order they were recorded. Other tests feed hand-written files,
 * to see that malformed ones are refused before a replay begins. The journal is one shared
 * instance, stopped after each test.
 */
#include "platform/InputJournal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class InputJournalTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tapmarch-journal-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
    }
    void TearDown() override {
        // A failed assertion can leave a recording or replay running, so it is ended before its
        // file is deleted and before the next test starts.
        journal.Stop();
        fs::remove_all(dir);
    }
    std::string Write(const std::string& name, const std::string& text) {
        std::ofstream((dir / name).string()) << text;
        return (dir / name).string();
    }

    platform::InputJournal& journal = platform::InputJournal::GetInstance();
    fs::path dir;
};

TEST_F(InputJournalTest, AReplayGivesBackWhatWasRecordedAndNamesTheFirstDifferentField) {
    std::string path = (dir / "run.jsonl").string();
    std::string error;
    ASSERT_TRUE(journal.StartRecording(path, 42, json{{"debug_tools", true}}, error)) << error;
    journal.Write(0, json{{"dt", 0.5}});
    // RecordNetworkResult takes no frame number: the result is filed under the frame set here, and
    // is found again only at that frame.
    journal.SetFrame(0);
    journal.RecordNetworkResult("world_time", json{{"offset_ms", 7}});
    journal.CheckState(0, json{{"player.properties", {{"GOLD", 1}, {"FOOD", 2}}}, {"map.id", "map1"}});
    journal.Write(1, json{{"dt", 0.5}});
    journal.CheckState(1, json{{"player.properties", {{"GOLD", 1}, {"FOOD", 2}}}, {"map.id", "map1"}});  // unchanged: no line
    journal.Write(2, json{{"dt", 0.5}});
    journal.CheckState(2, json{{"player.properties", {{"GOLD", 5}, {"FOOD", 2}}}, {"map.id", "map1"}});
    journal.Stop();

    // The settings are read straight from the file, with no replay started yet.
    EXPECT_EQ(platform::InputJournal::ReadSettings(path), (json{{"debug_tools", true}}));
    ASSERT_TRUE(journal.StartReplay(path, error)) << error;
    EXPECT_EQ(journal.Seed(), 42u);
    ASSERT_TRUE(journal.Take("dt", 0));
    journal.SetFrame(5);
    EXPECT_FALSE(journal.NetworkResult("world_time")) << "only at its frame";
    journal.SetFrame(0);
    EXPECT_EQ(journal.NetworkResult("world_time"), (json{{"offset_ms", 7}}));
    journal.CheckState(0, json{{"player.properties", {{"GOLD", 1}, {"FOOD", 2}}}, {"map.id", "map1"}});
    ASSERT_TRUE(journal.Take("dt", 1));
    // The recording has no check for frame 1 because nothing had changed, so an equal state here
    // must not count as a divergence.
    journal.CheckState(1, json{{"player.properties", {{"GOLD", 1}, {"FOOD", 2}}}, {"map.id", "map1"}});
    EXPECT_EQ(journal.Divergence(), "");
    ASSERT_TRUE(journal.Take("dt", 2));
    // GOLD is 4 where 5 was recorded, while FOOD and map.id agree. The report joins the check's
    // key and the nested key with a dot, giving player.properties.GOLD.
    journal.CheckState(2, json{{"player.properties", {{"GOLD", 4}, {"FOOD", 2}}}, {"map.id", "map1"}});
    EXPECT_EQ(journal.Divergence(), "the replay diverges at frame 2 in player.properties.GOLD: recorded 5, replayed 4");
    // Null means that every recorded entry has been consumed.
    EXPECT_EQ(journal.Peek(), nullptr);
}

TEST_F(InputJournalTest, AFieldTheRecordingNeverHadIsADivergenceToo) {
    std::string path = Write("run.jsonl", "{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n"
                                          "{\"f\":0,\"check\":{\"a\":1}}\n");
    std::string error;
    ASSERT_TRUE(journal.StartReplay(path, error)) << error;
    // Field a matches, so the report must name b, whose absence from the recording reads as null.
    journal.CheckState(0, json{{"a", 1}, {"b", 2}});
    EXPECT_EQ(journal.Divergence(), "the replay diverges at frame 0 in b: recorded null, replayed 2");
}

TEST_F(InputJournalTest, FilesThatAreNoRecordingAreRefusedWithTheLine) {
    // Each file is paired with a part of the error it must cause. For the line cut off after its
    // comma only the line number is compared, not the parser's wording.
    const std::pair<const char*, const char*> cases[] = {
        {"", "is empty"},
        {"{\"hello\":1}\n", "line 1: not a tapmarch recording"},
        {"{\"format\":\"tapmarch-recording\",\"version\":2,\"seed\":1}\n", "line 1: not a tapmarch recording"},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"dt\":1}\n", "line 2: no frame number"},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n[1]\n", "line 2: not an object"},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\n", "line 2:"},
        // Fields the frame loop reads as numbers, texts or flags: refused at the start, not midway.
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\"clock\":\"soon\"}\n", "line 2: \"clock\""},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\"dt\":0}\n{\"f\":0,\"pointer\":\"down\"}\n",
         "line 3: \"pointer\""},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\"pointer\":\"drag\",\"x\":1,\"y\":2}\n", "line 2: \"pointer\""},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\"key\":5}\n", "line 2: \"key\""},
        {"{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\"focus\":1}\n", "line 2: \"focus\""},
    };
    for (const auto& [text, reason] : cases) {
        std::string error;
        // Each case overwrites the same file. A refusal must leave the journal idle, or the next
        // case would start from a half-begun replay.
        EXPECT_FALSE(journal.StartReplay(Write("bad.jsonl", text), error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
        EXPECT_FALSE(journal.Replaying());
    }
    // The brackets are also never closed, so the expected message shows that depth is refused
    // ahead of the syntax error.
    std::string deep = "{\"format\":\"tapmarch-recording\",\"version\":1,\"seed\":1}\n{\"f\":0,\"x\":" + std::string(5000, '[') + "\n";
    std::string error;
    EXPECT_FALSE(journal.StartReplay(Write("deep.jsonl", deep), error));
    EXPECT_NE(error.find("nested deeper"), std::string::npos) << error;
    EXPECT_FALSE(journal.StartReplay((dir / "missing.jsonl").string(), error));
    EXPECT_NE(error.find("cannot read"), std::string::npos) << error;
}

}  // namespace
