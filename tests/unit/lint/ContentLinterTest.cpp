// The content checker on the shipped authoring tree and on small broken fixtures laid over a copy
// of it: each fixture must produce the messages of its row, word for word.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../data/DataTestSupport.h"
#include "ContentLinter.h"
#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"

namespace {

namespace fs = std::filesystem;

// The shipped tree is only read here; fixtures are laid over a copy of it, so a test run leaves
// the authoring files unchanged.
const std::string kAssets = std::string(TAPMARCH_SOURCE_DIR) + "/assets";

// Flattens a report into the full text of its messages, in report order, so the tests can compare
// severity, file, wording and place in one string.
std::vector<std::string> Lines(const LintReport& report) {
    std::vector<std::string> lines;
    for (const LintMessage& message : report.Messages()) lines.push_back(message.Line());
    return lines;
}

// A copy of the shipped tree with the fixture directory's files laid over it.
class FixtureTree {
public:
    // The order of the two copies matters. The shipped tree comes first, so references in a
    // fixture can resolve against real tables and maps, and the fixture second, so its files win.
    // Without overwrite_existing, the second copy would fail on a file that both trees hold; files
    // with new names are simply added.
    explicit FixtureTree(const std::string& fixture) : mDir("lint") {
        fs::copy(kAssets, mDir.Path(), fs::copy_options::recursive);
        fs::copy(std::string(TAPMARCH_FIXTURES_DIR) + "/lint/" + fixture, mDir.Path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
    // The path points into mDir, so the tree object must stay alive while a check reads from it.
    std::string Root() const { return mDir.Path(); }

private:
    testsupport::TempDir mDir;
};

// Shipped content is clean: no error and no warning, a shown text without its row in the texts
// table included.
TEST(ContentLinter, ShippedContentHasNoFinding) {
    // Remembered before the check and compared afterwards, so the test does not depend on what
    // root an earlier test in the same process left behind.
    const std::string previousRoot = ResourceManager::GetInstance().DevelopmentRoot();
    // Listing is switched on so that a missing translation is reported with its own text and place
    // instead of being folded into one count.
    LintReport report = ContentLinter::Check(kAssets, {.listUntranslatedTexts = true});
    // Each finding becomes its own failure, so a single run prints all of them; a bare check on
    // the number of messages would not say what to mend.
    for (const LintMessage& message : report.Messages()) ADD_FAILURE() << message.Line();
    // The check leaves the process as it found it.
    EXPECT_EQ(ResourceManager::GetInstance().DevelopmentRoot(), previousRoot);
    // The check has to load the static tables to look up ids. An empty prop table afterwards shows
    // that its rows do not stay behind for later tests. It also means that no earlier test in the
    // process may leave prop rows loaded.
    EXPECT_TRUE(StaticDataInterface::PropInfo().GetAllData().empty());
}

// One fixture directory with what its check must and must not say. Entries in expected are
// compared as whole lines, those in absent as parts of a line. A message that matches neither list
// does not fail the row.
struct Case {
    const char* fixture;
    std::vector<std::string> expected;
    std::vector<std::string> absent = {};  // texts no line may hold
};

// Each row needs a directory of the same name under the lint fixtures. In grid, a rectangle at x
// 20 that is 2 wide covers columns 20 and 21, while 21 columns run from 0 to 20, so it lies
// outside. In tables, 99999999999 exceeds 2147483647, the largest signed 32-bit number. The absent
// lists guard the other side: in economy, lint_sold must be reported as unused but not as never
// given, and lint_cost the reverse. A changed message text in the checker must be changed here
// too.
const std::vector<Case> kCases = {
    {"grid",
     {"Assets/Game/MapData/lint_grid.xml: error: the rectangle overlaps element a (first at cell 3, 4) (child map 1 / element b)",
      "Assets/Game/MapData/lint_grid.xml: error: the rectangle (x 20, y 0, 2 x 1) is not inside the 21 x 27 grid (child map 1 / element c)",
      "Assets/Game/MapData/lint_grid.xml: error: the rectangle (x 0, y 0, 0 x 1) is not inside the 21 x 27 grid (child map 1 / element d)",
      "Assets/Game/MapData/lint_grid.xml: error: the passage leads nowhere: no child map stands at position 0, -1 (child map 1 / element up)",
      "Assets/Game/MapData/lint_grid.xml: error: type MONSTER is stored as the wrong record; it needs xsi:type=\"ElementDataMonster\" (child map 1 / element m)",
      "Assets/Game/MapData/lint_grid.xml: warning: an element of type NONE only blocks its cells; its events never run (child map 1 / element blk)",
      "Assets/Game/MapData/lint_grid.xml: warning: moveMask 0 shows other exits on the world map than the passages, which make 1 (child map 1)",
      "Assets/Game/MapData/lint_grid.xml: warning: no passage, travel step, start position or main-city button leads to this child map (child map 1)",
      "Assets/Game/MapData/lint_grid.xml: error: the child map id is used twice in the map (child map 1)",
      "Assets/Game/MapData/lint_grid.xml: error: the child map stands on the same position as child map 1; passages lead only to the first (child map 1)",
      "Assets/Game/MapData/lint_grid.xml: error: the element id is also used in child map 1; element ids must be unique in the map, their saved state is kept under them (child map 1 / element a)"}},
    {"references",
     {"Assets/Game/MapData/lint_refs.xml: error: the map's id \"lint_other_id\" differs from its file name; the game loads map \"lint_refs\" from this file",
      "Assets/Game/MapData/lint_refs.xml: error: bgmResId \"snd_nope\" is not a row of the sound table",
      "Assets/Game/MapData/lint_refs.xml: error: bgResId \"img_nope\" is not a row of the image table (child map 1 / element e)",
      "Assets/Game/MapData/lint_refs.xml: error: soundResId \"snd_nope\" is not a row of the sound table (child map 1 / element e)",
      "Assets/Game/MapData/lint_refs.xml: error: everyTapRewordId \"r_nope\" is not a row of the reward table (child map 1 / element e)",
      "Assets/Game/MapData/lint_refs.xml: error: tapTimes is below 1 (child map 1 / element e)",
      "Assets/Game/MapData/lint_refs.xml: error: WorkResId \"9\" is not a row of the worker table (child map 1 / element e)",
      "Assets/Game/MapData/lint_refs.xml: error: propId \"nope\" is not a row of the prop table (child map 1 / element e)",
      "Assets/Game/MapData/lint_refs.xml: error: porpId \"nope\" is not a row of the prop table (child map 1 / element e / event ev / step s1)",
      "Assets/Game/MapData/lint_refs.xml: error: operatorNumber: UpgradeID \"nope\" is not a building of the upgrade table (child map 1 / element e / event ev / step s1)",
      "Assets/Game/MapData/lint_refs.xml: error: buffId \"nope\" is not a row of the buff table (child map 1 / element e / event ev / step s2)",
      "Assets/Game/MapData/lint_refs.xml: error: upgradeId \"nope\" is not a row of the upgrade table (child map 1 / element e / event ev / step s3)",
      "Assets/Game/MapData/lint_refs.xml: error: eventId \"nope\" is neither a common event nor an event of the map; the step is skipped (child map 1 / element e / event ev / step s4)",
      "Assets/Game/MapData/lint_refs.xml: error: childMapId \"99\" is not a child map of map \"map1\" (child map 1 / element e / event ev / step s5)",
      "Assets/Game/MapData/lint_refs.xml: error: childMapId \"99\" is not a child map of map \"lint_other_id\" (child map 1 / element e / event ev / step s6)",
      "Assets/Game/MapData/lint_refs.xml: error: condition: a comparison's judgeType is NONE, so the condition never holds (child map 1 / element e / event ev / step s7)",
      "Assets/Game/MapData/lint_refs.xml: error: condition leftNumber: propID \"nope\" is not a row of the prop table (child map 1 / element e / event ev / step s7)",
      "Assets/Game/MapData/lint_refs.xml: error: condition rightNumber: operatorNumberType is NONE; the game reads 0 and logs an error (child map 1 / element e / event ev / step s7)",
      "Assets/Game/MapData/lint_refs.xml: error: the uniqueId is used by more than one step of the event; the goto and the branch splices find only the first (child map 1 / element e / event ev / step s1)",
      "Assets/Game/MapData/lint_refs.xml: error: the goto's tag \"there\" is not a TAG step the goto can reach in this event (child map 1 / element e / event ev / step s8)",
      "Assets/Game/MapData/lint_refs.xml: error: resId \"snd_chop\" is a row of the sound table, but the step plays a resource path: write \"Assets/Game/Sound/chop.mp3\" (child map 1 / element e / event ev / step s9)",
      "Assets/Game/MapData/lint_refs.xml: error: type TALK_TEXT does not match the step's xsi:type; the game skips the step (child map 1 / element e / event ev / step s10)",
      "Assets/Game/MapData/lint_refs.xml: error: the option's prop \"nope\" is not a row of the prop table (child map 1 / element e / event ev / step s11)",
      "Assets/Game/MapData/lint_refs.xml: error: elementID \"ghost\" is not an element of child map 1 (child map 1 / element e / event ev / step s12)",
      "Assets/Game/MapData/lint_refs.xml: error: the event id is used twice in one list (child map 1 / element e / event ev)"}},
    {"startpoints",
     {"Assets/Game/Csv/Config.csv: error: START_MAP_ID names the map \"nowhere\", which has no map file (id START_MAP_ID)",
      "Assets/Game/MapData/map2.xml: error: the main city, child map 4 of map map2, is missing; the main-city button leads there",
      "Assets/Game/CommonEvent/common_to_city.xml: error: childMapId \"4\" is not a child map of map \"map2\" (event common_to_city / step to_city_3)",
      "Assets/Game/MapData/map2.xml: warning: no passage, travel step, start position or main-city button leads to this child map (child map 9)"}},
    {"cycles",
     {"Assets/Game/CommonEvent/lint_a.xml: warning: the event runs itself (lint_a -> lint_b -> lint_a); the event engine stops it 64 calls deep (event lint_a)",
      "Assets/Game/CommonEvent/lint_self.xml: warning: the event runs itself (lint_self -> lint_self); the event engine stops it 64 calls deep (event lint_self)",
      "Assets/Game/CommonEvent/lint_broken.xml: error: the common event does not read; the game skips it",
      "Assets/Game/CommonEvent/lint_twin.xml: error: the id \"lint_a\" is also the id of Assets/Game/CommonEvent/lint_a.xml; two common events with one id stop the game's global data load",
      "Assets/Game/MapData/lint_loop.xml: warning: the event runs itself (lint_loop/loop_a -> lint_loop/loop_a); the event engine stops it 64 calls deep (event loop_a)"},
     // An EXEC_EVENT step may run an event of its own map.
     {"lint_loop.xml: error"}},
    {"numbers",
     {"Assets/Game/MapData/lint_numbers.xml: error: tapRequireTime is nan; it must be a finite number of seconds, 0 or more (child map 1 / element e)",
      "Assets/Game/MapData/lint_numbers.xml: error: iconScale is -inf; it must be finite and 0 or more (child map 1 / element e)",
      "Assets/Game/MapData/lint_numbers.xml: error: delayTime is inf; it must be a finite number of seconds, 0 or more (child map 1 / element e / event ev / step d)",
      "Assets/Game/MapData/lint_numbers.xml: error: divides by the constant 0; a parameter becomes infinite or not a number (child map 1 / element e / event ev / step p)",
      "Assets/Game/MapData/lint_numbers.xml: error: opertorNumber: randomRange ends below its start (child map 1 / element e / event ev / step r)",
      "Assets/Game/MapData/lint_overflow.xml: error: the map does not read, so the game cannot enter map \"lint_overflow\""}},
    {"tables",
     {"Assets/Game/Csv/Level.csv: error: the game says \"静态表加载失败: Assets/Game/Csv/Level.csv, 键重复: 1\"",
      "Assets/Game/Csv/Level.csv: error: the table does not load, so the game stops at the static-table step",
      "Assets/Game/Csv/Reward.csv: error: \"99\" is not a player property type (id r_lint_type)",
      "Assets/Game/Csv/Reward.csv: error: prop \"nope\" is not a row of the prop table (id r_lint_prop)",
      "Assets/Game/Csv/Reward.csv: error: the amount \"99999999999\" is not a 32-bit whole number (id r_lint_over)",
      "Assets/Game/Csv/Reward.csv: error: the property list has 2 types and 1 amounts (id r_lint_pairs)",
      "Assets/Game/Csv/Worker.csv: warning: the game says \"load csv file error\""}},
    {"files",
     {"Assets/Game/Csv/ImageRes.csv: error: fileName names the picture Assets/Game/Image/lint_missing.png, which is not in the tree (id img_lint_missing)",
      "Assets/Game/Csv/ImageRes.csv: error: fileName names the picture Assets/Game/Image/lint_broken.png, which does not decode: cannot decode image Assets/Game/Image/lint_broken.png: Unsupported image format (id img_lint_broken)",
      "Assets/Game/Csv/SoundRes.csv: error: fileName names the sound Assets/Game/Sound/lint_broken.mp3, which does not decode: cannot decode sound Assets/Game/Sound/lint_broken.mp3: Couldn't read first 12 bytes of audio data (id snd_lint_broken)",
      "Assets/UI/Prefab/LintBroken.prefab: error: the template does not read, so the screen cannot open",
      "Assets/UI/Prefab/LintMissingSprite.prefab: warning: the game says \"template Assets/UI/Prefab/LintMissingSprite.prefab: unknown attribute wobble of node Panel\"",
      "Assets/UI/Prefab/LintMissingSprite.prefab: error: sprite names the picture Assets/UI/Image/lint_missing.png, which is not in the tree (node Root/Panel)"}},
    {"texts",
     {"Assets/Game/MapData/lint_texts.xml: error: textId1 \"金币<parameter:x>个\": <parameter:x> is not a parameter key (a whole number) (child map 1 / element n)",
      "Assets/Game/MapData/lint_texts.xml: error: textId2 \"等级<buildingLevel:nope>\": <buildingLevel:nope> names a building the upgrade table lacks (child map 1 / element n)",
      "Assets/Game/MapData/lint_texts.xml: error: textId3 \"还差<parameter:3\": the tag <parameter: has no \">\", so it and the tags after it show as written (child map 1 / element n)",
      "Assets/Game/MapData/lint_texts.xml: warning: 3 shown texts have no row in the texts table, so the other languages show nothing (one is \"等级<buildingLevel:nope>\"; --texts lists each)"}},
    {"economy",
     {"Assets/Game/Csv/Prop.csv: warning: nothing gives the prop: no reward an element names, stall, shop good or prop step adds it (id lint_lonely)",
      "Assets/Game/Csv/Prop.csv: warning: nothing uses the prop: no upgrade cost, resource spot, offering, condition or prop step takes or reads it (id lint_lonely)",
      "Assets/Game/Csv/Prop.csv: warning: nothing uses the prop: no upgrade cost, resource spot, offering, condition or prop step takes or reads it (id lint_sold)",
      "Assets/Game/Csv/Prop.csv: error: nothing gives the prop, yet something asks for it: no reward an element names, stall, shop good or prop step adds it (id lint_cost)",
      "Assets/Game/Csv/Upgrade.csv: warning: no UPGRADE step opens the building's upgrade dialog, so it stays at level 1 (id lint_hall)",
      "Assets/Game/Csv/Shop.csv: warning: nothing opens the shop (no step turns on global switch 77), so the good can never be bought (id shop_lint)",
      "Assets/Game/MapData/lint_economy.xml: error: the map's own event has the trigger PLAYER_FIRST_ENTER, which nothing raises: only elements raise triggers, the map's events run only from an EXEC_EVENT step (give the trigger to an element, e.g. a hidden one) (event intro)",
      "Assets/Game/MapData/lint_economy.xml: warning: no passage, travel step, start position or main-city button leads to this child map (child map 1)"},
     // Given and used, opened, or run by id: no finding.
     {"(id lint_round)", "(id lint_open)", "(event by_id)", "nothing gives the prop: no reward an element names, stall, shop good or prop step adds it (id lint_sold)",
      "nothing uses the prop: no upgrade cost, resource spot, offering, condition or prop step takes or reads it (id lint_cost)"}},
};

TEST(ContentLinter, EachBrokenFixtureGivesItsMessages) {
    for (const Case& c : kCases) {
        // A new copy for each row keeps one fixture's broken files out of the next row's check.
        // The copy lives until the end of the loop body, after the lines have been collected.
        FixtureTree tree(c.fixture);
        // With default options, untranslated texts are summed up in one warning per map, which is
        // the form the texts row expects.
        std::vector<std::string> lines = Lines(ContentLinter::Check(tree.Root(), {}));
        // The search covers the whole list, so the order of messages is free and a line that
        // occurs twice still counts as found. EXPECT rather than ASSERT lets the remaining lines
        // and rows run after a miss.
        for (const std::string& expected : c.expected)
            EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end()) << c.fixture << ": missing\n" << expected;
        // A part of a line is enough to fail here. For example, "lint_loop.xml: error" bars errors
        // of that file, while the warning about its loop, expected in the same row, stays allowed.
        for (const std::string& absent : c.absent)
            for (const std::string& line : lines) EXPECT_EQ(line.find(absent), std::string::npos) << c.fixture << ": " << line;
    }
}

// The summary counts the element kinds of each map and the event item kinds used anywhere.
TEST(ContentLinter, SummarizesWhatTheContentUses) {
    // The fixture adds the map lint_economy, whose single EMPTY element gives counts that can be
    // written out in full below. The shipped maps are still in the tree and appear in the notes as
    // well.
    FixtureTree tree("economy");
    LintReport report = ContentLinter::Check(tree.Root(), {});
    const std::vector<std::string>& notes = report.Notes();
    // Only the start of a note is compared, so text that follows, such as further kinds or counts,
    // does not matter. The lambda refers to the notes inside report, which outlives it.
    auto has = [&notes](const std::string& start) {
        return std::any_of(notes.begin(), notes.end(), [&start](const std::string& n) { return n.starts_with(start); });
    };
    // The note gives the totals first, then the count of each kind present, then the kinds the map
    // lacks. With one EMPTY element, MONSTER and the other kinds named here must come after "no",
    // in this order.
    EXPECT_TRUE(has("map lint_economy: 1 child maps, 1 elements (EMPTY 1); no MONSTER, COLLECTION, PRODUCT, NPC, PRODUCE, "
                    "MOVE, ADVERTISING"));
    // The check stops after the first kind, because what follows depends on the shipped maps and
    // would change with them.
    EXPECT_TRUE(has("maps holding each element kind: MONSTER "));
    auto kinds = std::find_if(notes.begin(), notes.end(), [](const std::string& n) { return n.starts_with("event item kinds used: "); });
    // The iterator is dereferenced just below, so the test has to stop here when the note is not
    // found.
    ASSERT_NE(kinds, notes.end());
    // The same note goes on to list the unused kinds, and a search in the whole text would accept
    // a kind named there. The cut ends before "unused: "; the "used: " in the note's heading does
    // not match, as it lacks the "un". If there is no such part, find returns npos and substr
    // keeps the whole note.
    const std::string used = kinds->substr(0, kinds->find("unused: "));
    // The kinds may stand in any order. On a miss the whole note is printed, the unused part
    // included, so the failure shows where the kind went.
    for (const char* kind : {"UPGRADE", "OPERATION_PROP", "COMMIT_PROP_BRANCH", "NOTES"}) EXPECT_NE(used.find(kind), std::string::npos) << *kinds;
}

// With the texts listed, each shown text without a row is a warning of its own at its place.
TEST(ContentLinter, ListsEachUntranslatedTextOnRequest) {
    // Uses the same fixture as the texts row above, so only the option separates the one summary
    // warning there from the single warnings here.
    FixtureTree tree("texts");
    std::vector<std::string> lines = Lines(ContentLinter::Check(tree.Root(), {.listUntranslatedTexts = true}));
    // The text is quoted as it is authored, with its parameter tag not filled in. This line is
    // separate from the error that the same textId1 gets for its bad parameter key.
    const std::string expected = "Assets/Game/MapData/lint_texts.xml: warning: textId1 \"金币<parameter:x>个\" has no row in the texts "
                                 "table, so the other languages show nothing (child map 1 / element n)";
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end());
    // The summary must not appear next to the single warnings. Its wording is "shown texts have no
    // row", while a single warning says "has no row", so this search matches the summary alone.
    for (const std::string& line : lines) EXPECT_EQ(line.find("shown texts have no row"), std::string::npos) << line;
}

}  // namespace
