// A sprite animation description as a bundle delivers it.
#include "FuzzSupport.h"
#include "platform/anim/SpriteAnimation.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::anim::SpriteAnimation::Parse("fuzz.xml", fuzzsupport::Text(data, size));
    return 0;
}
