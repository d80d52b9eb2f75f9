#pragma once
// The settings file: a Windows initialisation file read and written through the system's
// profile functions, whose rules (names matched regardless of case, blanks and one pair of
// enclosing quotes removed, values cut to what fits the caller's buffer) the program relies on.

#include "platform/Files.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace varonel {

// The longest full path of a settings file that the profile functions reach: they hold the path
// in a buffer of MAX_PATH characters, its terminating zero included. A longer one reads as
// missing, and writing to it stores nothing, whatever the system answers.
inline constexpr std::size_t LongestProfilePath = 259;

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

    // Whether the profile functions can reach a settings file at `path` at all: its full path
    // no longer than LongestProfilePath and all of it in the ANSI code page. When not, Read
    // gives the empty text and Write fails without storing anything.
    virtual bool Reachable(const std::wstring& path) = 0;
};

} // namespace varonel
