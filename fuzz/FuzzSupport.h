#pragma once
// Shared set-up of the fuzz targets: the log stays quiet (every refused input logs a warning),
// and the bundle cipher uses the settings of the test fixtures.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/Log.h"
#include "shell/Config.h"

namespace fuzzsupport {

inline void QuietLog() { platform::Log::GetInstance().SetEchoToStderr(false); }

// The settings tests/fixtures/content/openssl_bundle was enciphered with.
inline void UseTestCipher() {
    Config::AB_KEY = "Fx7kP2qa";
    Config::AB_SALT = "AAECAwQFBgcICQoLDA0ODw==";
    Config::AB_IV = "ZmVkY2JhOTg3NjU0MzIxMA==";
}

inline std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

}  // namespace fuzzsupport
