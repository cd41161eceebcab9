/*
 * Hands the bytes unchanged to the platform layer's CRC-32 function.
 */
#include "content/Crc32.h"

#include "platform/Crypto.h"

uint32_t Crc32::GetCrc32(std::string_view msg) { return platform::Crc32(msg); }
