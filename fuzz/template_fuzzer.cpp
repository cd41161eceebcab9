// A UI template (.prefab) as a bundle delivers it: read, then cloned into a node tree.
#include "FuzzSupport.h"
#include "platform/ui/Node.h"
#include "platform/ui/UiTemplate.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto prefab = platform::ui::UiTemplate::Parse("fuzz.prefab", fuzzsupport::Text(data, size))) prefab->Instantiate();
    return 0;
}
