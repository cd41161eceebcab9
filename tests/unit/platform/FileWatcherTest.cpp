// The watcher behind the live reload of the authoring tree, on a real folder in a temp dir.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/FileWatcher.h"

namespace {

namespace fs = std::filesystem;

#ifdef __linux__
TEST(FileWatcher, TellsChangedFilesInNewFoldersAndOutlastsFoldersThatCome) {
    fs::path root = fs::temp_directory_path() / ("tapmarch-watcher-" + std::to_string(::getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "Csv");
    platform::FileWatcher watcher;
    std::string error;
    ASSERT_TRUE(watcher.Watch(root.string(), error)) << error;

    std::ofstream(root / "Csv" / "Prop.csv") << "a";
    std::ofstream(root / "Csv" / "Prop.csv") << "b";
    EXPECT_EQ(watcher.Poll(), std::vector<std::string>{"Csv/Prop.csv"}) << "each file once";
    EXPECT_TRUE(watcher.Poll().empty());

    // An editor or a checkout that makes and removes folders all session long: more of them than
    // the watcher holds at once, so a new folder is watched only if the gone ones let go.
    for (int i = 0; i < 4200; ++i) {
        fs::create_directory(root / "churn");
        watcher.Poll();
        fs::remove(root / "churn");
        watcher.Poll();
    }
    fs::create_directory(root / "Late");
    watcher.Poll();
    std::ofstream(root / "Late" / "Map.xml") << "c";
    EXPECT_EQ(watcher.Poll(), std::vector<std::string>{"Late/Map.xml"});
    fs::remove_all(root);
}
#endif

TEST(FileWatcher, RefusesAPathThatIsNoFolder) {
    platform::FileWatcher watcher;
    std::string error;
    EXPECT_FALSE(watcher.Watch((fs::temp_directory_path() / "tapmarch-watcher-missing").string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(watcher.Poll().empty());
}

}  // namespace
