// A map file as the resource loader hands it to the map reader.
#include "FuzzSupport.h"
#include "map/BinarySerializeOpt.h"
#include "map/MapData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BinarySerializeOpt::XmlDeserializeFromXmlString<MapData>(fuzzsupport::Text(data, size));
    return 0;
}
