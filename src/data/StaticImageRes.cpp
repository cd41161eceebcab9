/*
 * Loads the image table by id through LoadKeyed and looks up file names in it. An unknown id and a
 * row with an empty fileName give the same empty result.
 */
#include "data/StaticImageRes.h"

bool StaticImageRes::Load() {
    return LoadKeyed("ImageRes", {"id", "type", "describe", "fileName"}, [](StaticTableLoader& table, int i) {
        return StaticData::Static_ImageRes_t{table.Text(i, "id"), table.Int(i, "type"), table.Text(i, "describe"),
                                             table.Text(i, "fileName")};
    });
}

std::string StaticImageRes::GetFileName(const std::string& id) const {
    const StaticData::Static_ImageRes_t* row = Find(id);
    return row ? row->fileName : std::string();
}
