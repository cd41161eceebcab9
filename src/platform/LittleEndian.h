#pragma once
// Unsigned integers in little-endian byte order, for the game's own binary files.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

template <typename U>
void PutLittle(std::string& out, U value) {
    for (size_t i = 0; i < sizeof(U); ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The value at at, which moves past it; the caller has checked that the bytes hold it.
template <typename U>
U GetLittle(std::string_view bytes, size_t& at) {
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += sizeof(U);
    return value;
}

// The same for bytes of unknown length: false, and nothing read, when they end before the value.
template <typename U>
bool GetLittle(std::string_view bytes, size_t& at, U& value) {
    if (at > bytes.size() || bytes.size() - at < sizeof(U)) return false;
    value = GetLittle<U>(bytes, at);
    return true;
}

}  // namespace platform
