#pragma once
// Opens a web address outside the game: the desktop's browser (xdg-open, given the address as one
// argument, no shell), or a new tab when the game itself runs in a browser.
#include <string>

namespace platform {

// False with the reason in error when nothing could be started.
bool OpenInSystemBrowser(const std::string& url, std::string& error);

}  // namespace platform
