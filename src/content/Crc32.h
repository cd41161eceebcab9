#pragma once
// The resource key: the standard CRC-32 of a resource path's UTF-8 bytes (0 for ""). It keys the
// index by resource path and the opened bundles by bundle name.
#include <cstdint>
#include <string_view>

struct Crc32 {
    static uint32_t GetCrc32(std::string_view msg);
};
