#pragma once
// Element images by id; the file is IMAGE_RES_PATH_ROOT + fileName + ".png".
#include <string>

#include "data/StaticKeyedTable.h"
#include "data/StaticRecords.h"

class StaticImageRes : public StaticKeyedTable<StaticData::Static_ImageRes_t> {
public:
    bool Load();
    // The file name of image id; the empty string when absent.
    std::string GetFileName(const std::string& id) const;
};
