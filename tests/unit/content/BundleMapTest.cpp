/*
 * Checks how the bundle map assigns asset paths to bundles: first the pattern matching alone, then
 * parsing of small maps written in the tests, and last the map file shipped in the source tree.
 * Parse returns a map or fills a list of errors, and the lookups run on the parsed map.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "ContentTestSupport.h"
#include "content/BundleMap.h"

namespace {

TEST(BundleMap, PatternsMatchBySegment) {
    struct Case {
        const char* pattern;
        const char* path;
        bool matches;
    } cases[] = {
        {"Assets/UI/Prefab/*.prefab", "Assets/UI/Prefab/GameDialog.prefab", true},
        {"Assets/UI/Prefab/*.prefab", "Assets/UI/Prefab/sub/GameDialog.prefab", false},
        {"Assets/UI/Prefab/*.prefab", "Assets/UI/Prefab/GameDialog.png", false},
        {"Assets/UI/Prefab/**", "Assets/UI/Prefab/sub/deeper/x.png", true},
        {"Assets/UI/Prefab/**", "Assets/UI/Prefab", false},
        {"Assets/**/*.csv", "Assets/Game/Csv/Prop.csv", true},
        {"Assets/**/*.csv", "Assets/Prop.csv", true},
        {"Assets/Game/Intro.xml", "Assets/Game/Intro.xml", true},
        {"Assets/Game/Intro.xml", "Assets/Game/Intro.xml2", false},
    };
    for (const Case& c : cases) EXPECT_EQ(BundleMap::Matches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(BundleMap, FirstRuleWinsAndStemNamesBundles) {
    std::vector<std::string> errors;
    // Special.prefab fits both UI rules and gets the bundle of the earlier line, so swapping the
    // two lines would change the result. {stem} is the file name without its extension: Prop.csv
    // gives csv_Prop. In a depend line the first bundle needs the ones after it.
    auto map = BundleMap::Parse("# c\nui_ Assets/UI/Prefab/Special.prefab\nother_ Assets/UI/**  # all else\n"
                                "csv_{stem} Assets/Game/Csv/*.csv\ndepend other_ image_ sound_\n",
                                "map", errors);
    ASSERT_TRUE(map) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ(map->BundleFor("Assets/UI/Prefab/Special.prefab"), "ui_");
    EXPECT_EQ(map->BundleFor("Assets/UI/Prefab/Other.prefab"), "other_");
    EXPECT_EQ(map->BundleFor("Assets/Game/Csv/Prop.csv"), "csv_Prop");
    // A path no rule covers gives no bundle, not an empty name.
    EXPECT_EQ(map->BundleFor("Assets/Game/Sound/x.mp3"), std::nullopt);
    EXPECT_EQ(map->DependenciesOf("other_"), (std::vector<std::string>{"image_", "sound_"}));
}

TEST(BundleMap, BrokenLinesAreReportedWithTheirNumbers) {
    std::vector<std::string> errors;
    // Each line is broken differently: no pattern, a bundle name with a path in it, a pattern
    // outside Assets, and a depend line without dependencies. Four errors show that parsing goes
    // on after a bad line.
    EXPECT_FALSE(BundleMap::Parse("ui_\n../x Assets/a/**\nok_ Other/**\ndepend a_\n", "m.txt", errors));
    ASSERT_EQ(errors.size(), 4u);
    // rfind with position 0 tests for a prefix; the rest of the message is left open.
    EXPECT_EQ(errors[0].rfind("m.txt:1: ", 0), 0u);
    EXPECT_EQ(errors[1].rfind("m.txt:2: ", 0), 0u);
    EXPECT_EQ(errors[2].rfind("m.txt:3: ", 0), 0u);
    EXPECT_EQ(errors[3].rfind("m.txt:4: ", 0), 0u);
}

// The shipped map puts every kind of content the game has into the bundles the loading screen
// and the map loader name.
TEST(BundleMap, ShippedMapCoversTheContentFolders) {
    std::ifstream in(TAPMARCH_SOURCE_DIR "/assets/BundleMap.txt");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> errors;
    auto map = BundleMap::Parse(text, "BundleMap.txt", errors);
    ASSERT_TRUE(map);
    // Bundle names are compared exactly, so renaming one in the map file needs the same change
    // here.
    EXPECT_EQ(map->BundleFor("Assets/UI/Prefab/GameDialog.prefab"), "ui_");
    EXPECT_EQ(map->BundleFor("Assets/UI/Image/btn.png"), "image_");
    EXPECT_EQ(map->BundleFor("Assets/Game/Image/icon.png"), "image_");
    EXPECT_EQ(map->BundleFor("Assets/Game/Sound/click.mp3"), "sound_");
    EXPECT_EQ(map->BundleFor("Assets/Game/MapData/map2.xml"), "map_data");
    EXPECT_EQ(map->BundleFor("Assets/Game/CommonEvent/common.xml"), "commen_event");
    EXPECT_EQ(map->BundleFor("Assets/Game/Csv/Prop.csv"), "csv_Prop");
}

}  // namespace
