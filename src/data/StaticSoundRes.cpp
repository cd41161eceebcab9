/*
 * Reads the sound table by id and answers the file name of a sound. A row whose fileName is empty
 * gives the same answer as an absent id.
 */
#include "data/StaticSoundRes.h"

bool StaticSoundRes::Load() {
    return LoadKeyed("SoundRes", {"id", "describe", "fileName", "volume"}, [](StaticTableLoader& table, int i) {
        return StaticData::Static_SoundRes_t{table.Text(i, "id"), table.Text(i, "describe"), table.Text(i, "fileName"),
                                             table.Float(i, "volume")};
    });
}

std::string StaticSoundRes::GetFileName(const std::string& id) const {
    if (id.empty()) return {};
    const StaticData::Static_SoundRes_t* row = Find(id);
    return row ? row->fileName : std::string();
}
