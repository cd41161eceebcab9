#pragma once
// The look of each big map by map id: which ground tile and filler pieces its child maps are
// drawn with, and the music it plays when the map names none. A map without a row takes the first
// row of the `village` look; without that either, the child-map template keeps its own art.
#include <string>
#include <string_view>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticMapLook : public StaticKeyedTable<StaticData::Static_MapLook_t> {
public:
    static constexpr const char* kFallbackLook = "village";

    // Rows without a look, ground or filler are dropped and a music id the sound table lacks is
    // cleared, each with a warning naming the row; so the sound table loads first.
    bool Load();
    // The look of map id, else the fallback look; nullptr when the table has neither.
    const StaticData::Static_MapLook_t* GetLook(std::string_view mapId) const;

private:
    std::string mFallbackId;
};
