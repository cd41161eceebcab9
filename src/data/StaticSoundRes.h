#pragma once
// Sound effects by id.
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticSoundRes : public StaticKeyedTable<StaticData::Static_SoundRes_t> {
public:
    bool Load();
    // The file name of sound id; the empty string for an empty or absent id.
    std::string GetFileName(const std::string& id) const;
};
