#pragma once
// The settings file: a Windows initialisation file read and written through the system's
// profile functions, whose rules (names matched regardless of case, blanks and one pair of
// enclosing quotes removed, values cut to what fits the caller's buffer) the program relies on.

#include "platform/Files.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace varonel {

class Profile {
public:
    virtual ~Profile() = default;

    // The value as GetPrivateProfileStringA returns it into a buffer of `bufferBytes` bytes:
    // at most bufferBytes - 1 bytes in the ANSI code page. A cut that would split a double-byte
    // character drops that character whole. Missing file, section or key: the empty text.
    virtual std::wstring Read(std::wstring_view section, std::wstring_view key,
                              const std::wstring& path, std::size_t bufferBytes) = 0;

    // Creates the file, the section and the key as needed and replaces the key's value in
    // place. Unrepresentable when the value has no ANSI form (nothing is written then).
    virtual WriteStatus Write(std::wstring_view section, std::wstring_view key,
                              std::wstring_view value, const std::wstring& path) = 0;
};

} // namespace varonel
