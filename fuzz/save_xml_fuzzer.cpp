// The XML save files: the player record ("user_data") and the variables ("VariableData",
// "global_variable_data"). Each input is read as both.
#include "FuzzSupport.h"
#include "map/BinarySerializeOpt.h"
#include "map/VariableData.h"
#include "player/UserSaveData.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text = fuzzsupport::Text(data, size);
    BinarySerializeOpt::XmlDeserializeFromXmlString<UserSaveData>(text);
    BinarySerializeOpt::XmlDeserializeFromXmlString<VariableData>(text);
    return 0;
}
