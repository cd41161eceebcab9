// A static table's text through the CSV reader, and every field through the table's number
// parsers.
#include <string>

#include "FuzzSupport.h"
#include "data/CSVReader.h"
#include "data/StaticTableLoader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CSVReader reader;
    if (!reader.LoadCSVFile(std::string(fuzzsupport::Text(data, size)))) return 0;
    for (int i = 0; i < reader.GetRowCount(); ++i) {
        for (const auto& [column, field] : reader.GetRow(i)) {
            int32_t whole = 0;
            float number = 0;
            ParseTableInt(field, whole);
            ParseTableFloat(field, number);
        }
    }
    return 0;
}
