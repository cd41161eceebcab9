#include "platform/SystemBrowser.h"

#include <emscripten.h>

namespace platform {

bool OpenInSystemBrowser(const std::string& url, std::string& error) {
    // A new tab with no way back to this page; browsers allow it while the tap that asked is
    // recent. With "noopener" window.open answers null either way, so a blocked tab is not known.
    EM_ASM({ window.open(UTF8ToString($0), '_blank', 'noopener'); }, url.c_str());
    error.clear();
    return true;
}

}  // namespace platform
