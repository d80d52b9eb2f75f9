#pragma once
// Picture lists: text files of picture paths, one per line, in the program folder.

#include "platform/Files.h"

#include <string>
#include <string_view>
#include <vector>

namespace varonel {

// No list, load or drop ever holds more entries.
inline constexpr int MaxListEntries = 5000;

// A path is a picture entry when it ends in ".BMP" or ".JPG" regardless of case, its name is no
// device's (IsDeviceName) and, taken literally, it names an existing normal file (not a folder,
// not hidden, not a system file).
bool IsPictureEntry(Files& files, std::wstring_view path);

// The characters after the last backslash, or the whole path when it holds none.
std::wstring FileNamePart(std::wstring_view path);

struct PictureList {
    ReadStatus Status = ReadStatus::NotFound;
    std::vector<std::wstring> Entries; // accepted lines, in file order, at most MaxListEntries
};

// Reads a list file: NotFound unless it is a normal file; lines that are no picture entry are
// skipped; reading stops once MaxListEntries entries are accepted. Unreadable tells a list
// that exists apart from an empty one, so nobody writes an empty list over it.
PictureList ReadPictureList(Files& files, const std::wstring& path);

// Replaces the list file by `entries`, each followed by CR LF. The old file survives a failure.
WriteResult WritePictureList(Files& files, const std::wstring& path,
                             const std::vector<std::wstring>& entries);

} // namespace varonel
