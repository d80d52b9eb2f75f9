#pragma once
// Conversion between the program's text and the system ANSI code page (932 on the Japanese
// Windows the program is made for). Only platform code converts: the rest of the program sees
// wide text only. Each implementation (Win32, in-memory) provides these three functions.

#include <optional>
#include <string>
#include <string_view>

namespace varonel::ansi {

// Bytes that are no valid character become U+FFFD, so they can never match a real file name.
std::wstring Decode(std::string_view bytes);

// Nothing when a character has no form in the code page: a silent "?" would name another file.
std::optional<std::string> Encode(std::wstring_view text);

// True for the first byte of a double-byte character.
bool IsLeadByte(unsigned char byte);

} // namespace varonel::ansi
