/*
 * Puts changed content files into the running game. Start hangs Poll on the scheduler; Poll
 * gathers changed paths in mPending and, once a poll brings no change, hands each to Reload, which
 * picks the reader by folder and extension. Maps, common events and tables have to read completely
 * before the held data is touched. mRebuildPending carries the wish for a rebuilt child map from
 * one poll to the next.
 */
#include "devtools/ContentReloader.h"

#include <algorithm>

#include "content/ResourceManager.h"
#include "data/StaticDataInterface.h"
#include "devtools/DevTools.h"
#include "map/BinarySerializeOpt.h"
#include "map/MapDataManager.h"
#include "platform/Log.h"
#include "play/MapController.h"
#include "shell/Callback.h"
#include "shell/Config.h"
#include "shell/SchedulerManager.h"

namespace {

constexpr float kPollSeconds = 0.1f;

bool IsIn(const std::string& path, const char* folder, const char* extension) {
    // Only files directly in folder count: the search for another slash starts right behind the
    // folder's own characters. folder must therefore end in a slash, or the separator itself would
    // be found and nothing would match.
    return path.starts_with(folder) && path.ends_with(extension) && path.find('/', std::string_view(folder).size()) == std::string::npos;
}

// A file of the tree that the game reads: under Assets/, with an extension of content.
bool IsContentFile(const std::string& path) {
    static constexpr const char* kExtensions[] = {".xml", ".csv", ".prefab", ".png", ".mp3", ".ogg", ".wav", ".txt"};
    size_t slash = path.rfind('/');
    // A name that starts with a dot is refused even when its extension is known, such as
    // "Assets/.a.png".
    if (!path.starts_with("Assets/") || path[slash == std::string::npos ? 0 : slash + 1] == '.') return false;
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [&](const char* extension) { return path.ends_with(extension); });
}

std::string Stem(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    // Only the last extension goes: "Shop.csv" gives "Shop" and "a.b.csv" gives "a.b".
    return name.substr(0, name.rfind('.'));
}

// A table read afresh replaces the held one only when it read completely.
template <typename Table>
bool Swap(Table& held) {
    Table fresh;
    if (!fresh.Load()) return false;
    // The old rows end here, so row pointers taken from held before a reload must not be used
    // after it.
    held = std::move(fresh);
    return true;
}

bool ReloadTable(const std::string& name) {
    if (name == "Buff") return Swap(StaticDataInterface::BuffInfo());
    if (name == "Config") return Swap(StaticDataInterface::ConfigInfo());
    if (name == "ImageRes") return Swap(StaticDataInterface::ImageResInfo());
    if (name == "Level") return Swap(StaticDataInterface::LevelInfo());
    if (name == "MapLook") return Swap(StaticDataInterface::MapLookInfo());
    if (name == "Prop") return Swap(StaticDataInterface::PropInfo());
    if (name == "Reward") return Swap(StaticDataInterface::RewardInfo());
    if (name == "Shop") return Swap(StaticDataInterface::ShopInfo());
    if (name == "SoundRes") return Swap(StaticDataInterface::SoundResInfo());
    if (name == "Upgrade") return Swap(StaticDataInterface::UpGradeInfo());
    if (name == "Worker") return Swap(StaticDataInterface::workerInfo());
    if (name == "texts") return Swap(StaticDataInterface::TextInfo());
    // True counts as a good read, so a change to such a table still asks Reload for a rebuild.
    return true;  // a table the game does not read
}

}  // namespace

bool ContentReloader::Start(const std::string& root) {
    std::string error;
    if (!mWatcher.Watch(root, error)) {
        platform::LogWarning("live reload is off: " + error);
        return false;
    }
    // Poll is bound to this object, which has to stay alive and in place while the callback is
    // scheduled.
    SchedulerManager::GetInstance().Scheduler(Callback::Bind<&ContentReloader::Poll>(this), kPollSeconds, -1);
    platform::LogInfo("live reload: watching " + root);
    return true;
}

// The rebuild at the end is tried on each poll while the flag is set. When RebuildChildMaps
// returns false the flag stays for the next poll; with no current MapController there is nothing
// to rebuild and the flag is dropped.
void ContentReloader::Poll() {
    std::vector<std::string> changed = mWatcher.Poll();
    // A path reported again while it waits is kept once, at its first place in the order.
    for (std::string& path : changed)
        if (std::find(mPending.begin(), mPending.end(), path) == mPending.end()) mPending.push_back(std::move(path));
    mQuietPolls = changed.empty() ? mQuietPolls + 1 : 0;
    // A poll with changes sets the count to 0 and the next one without makes it 1, so files are
    // read about 0.1 seconds after the last reported write. While writes keep coming in, nothing
    // is read.
    if (!mPending.empty() && mQuietPolls >= 1) {
        std::vector<std::string> paths;
        // The list is emptied before the files are read, so a path that fails is not tried again
        // until the watcher reports it once more.
        paths.swap(mPending);
        for (const std::string& path : paths) {
            std::string error;
            if (Reload(path, error)) {
                DevTools::GetInstance().ClearLoadError(path);
                continue;
            }
            DevTools::GetInstance().SetLoadError(path, error);
            platform::LogError("live reload: " + path + " does not read, the last good content stays: " + error);
        }
    }
    // The shown child map is built again once no move runs.
    if (mRebuildPending)
        if (MapController* map = MapController::Current(); !map || map->RebuildChildMaps()) mRebuildPending = false;
}

bool ContentReloader::Reload(const std::string& path, std::string& error) {
    if (!IsContentFile(path)) return true;  // an editor's swap file, a backup, a folder's own files
    const bool map = IsIn(path, Config::STATIC_MAP_DATA_ROOT, ".xml");
    const bool commonEvent = IsIn(path, Config::COMMON_EVENT_DATA_ROOT, ".xml");
    // A file that matches none of the three, such as a prefab or a picture, takes the last branch
    // below, where ReloadLooseFile alone decides whether it is good.
    const bool table = IsIn(path, Config::STATIC_DATA_ROOT, ".csv");

    // What the readers log while the file is read is the reason shown when it does not read.
    std::vector<std::string> said;
    auto hook = platform::Log::GetInstance().AddHook([&said](const platform::LogLine& line) {
        // Warnings and errors are kept; plain log lines give no reason for a failure.
        if (line.level != platform::LogLevel::Log) said.push_back(line.text);
    });
    // The manager takes in the changed file first, as the branches below read their text through
    // it. A false here skips them all.
    bool ok = ResourceManager::GetInstance().ReloadLooseFile(path);
    MapDataManager& maps = MapDataManager::GetInstance();
    if (ok && map) {
        std::string text = ResourceManager::GetInstance().LoadResourceEditText(path);
        std::optional<MapData> data = BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(text);
        ok = data.has_value();
        // Each changed map file is parsed, so an error shows up even for a map that is not open,
        // but only the file named like the current map id replaces the held data.
        if (ok && Stem(path) == maps.GetMapId()) {
            maps.ReplaceMapStaticData(std::move(*data));
            mRebuildPending = true;
        }
    } else if (ok && commonEvent) {
        // The parse is a check alone and its result is thrown away; LoadCommonEvent runs only when
        // this file has passed.
        ok = BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(ResourceManager::GetInstance().LoadResourceEditText(path)).has_value();
        if (ok) maps.GetMapGlobalData().LoadCommonEvent();
    } else if (ok && table) {
        ok = ReloadTable(Stem(path));
        // A table that fails asks for no rebuild, but it does not cancel one asked for earlier
        // either.
        mRebuildPending = mRebuildPending || ok;
    } else if (ok) {
        mRebuildPending = true;  // a template, picture or sound: the rebuilt views load it anew
    }
    // The hook refers to the local list said, so it must come off before the function returns.
    // Keep early returns out of the stretch between AddHook and here.
    platform::Log::GetInstance().RemoveHook(hook);
    if (ok) {
        platform::LogInfo("live reload: " + path);
        return true;
    }
    // The first line logged is taken as the reason; the fixed text covers a reader that failed
    // without logging anything.
    error = said.empty() ? "the file does not read" : said.front();
    return false;
}
