// A common event file as the resource loader hands it to the event reader.
#include "FuzzSupport.h"
#include "map/BinarySerializeOpt.h"
#include "map/EventData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    BinarySerializeOpt::XmlDeserializeFromXmlString<EventData>(fuzzsupport::Text(data, size));
    return 0;
}
