/*
 * Fills the map-look table and picks the look for a map id. Load passes each built row to add,
 * which drops, repairs or stores it and notes the id of the first stored fallback row; GetLook
 * turns to that id when a map has no row of its own. A failed load clears the table again.
 */
#include "data/StaticMapLook.h"

#include "data/StaticDataInterface.h"

bool StaticMapLook::Load() {
    Clear();
    mFallbackId.clear();
    StaticTableLoader loader;
    auto build = [](StaticTableLoader& table, int i) {
        return StaticData::Static_MapLook_t{table.Text(i, "id"),     table.Text(i, "describe"), table.Text(i, "look"),
                                           table.Text(i, "ground"), table.Text(i, "filler"),   table.Text(i, "bgm")};
    };
    auto add = [&](StaticData::Static_MapLook_t row) {
        const char* missing = row.look.empty() ? "look" : row.ground.empty() ? "ground" : row.filler.empty() ? "filler" : nullptr;
        if (missing) {
            loader.Warn(row.id + ": " + missing + " 为空，该行不用");
            return;
        }
        if (!row.bgm.empty() && !StaticDataInterface::SoundResInfo().GetAllData().count(row.bgm)) {
            loader.Warn(row.id + ": bgm " + row.bgm + " 不在SoundRes中，该地图用默认音乐");
            row.bgm.clear();
        }
        // The id and the fallback test are taken before row is moved into the table; afterwards
        // its strings can no longer be relied on.
        std::string key = row.id;
        bool fallback = row.look == kFallbackLook;
        if (loader.AddUnique(mTable, key, key, std::move(row)) && fallback && mFallbackId.empty()) mFallbackId = key;
    };
    if (!loader.Open("MapLook", {"id", "describe", "look", "ground", "filler", "bgm"}) || !loader.ReadRows(build, add)) {
        Clear();
        return false;
    }
    if (!mTable.empty() && mFallbackId.empty())
        loader.Warn(std::string("没有 look 为 ") + kFallbackLook + " 的行，未列出的地图保留模板的地面");
    return true;
}

const StaticData::Static_MapLook_t* StaticMapLook::GetLook(std::string_view mapId) const {
    if (const StaticData::Static_MapLook_t* own = Find(mapId)) return own;
    // The fallback is kept as an id and looked up on each call, so no pointer into the table has
    // to survive a reload.
    return mFallbackId.empty() ? nullptr : Find(mFallbackId);
}
