#pragma once
// Picture lists: text files of picture paths, one per line, in the program folder.

#include "platform/Files.h"

#include <string>
#include <string_view>
#include <vector>

namespace varonel {

// No list, load or drop ever holds more entries.
inline constexpr int MaxListEntries = 5000;

// A path is a picture entry when it ends in the extension of a picture format the program
// decodes (".BMP", ".DIB", ".JPG", ".JPEG", ".JPE", ".JFIF", ".PNG", ".GIF", ".TIF", ".TIFF"),
// regardless of case, its name is no device's (IsDeviceName) and, taken literally, it names an
// existing normal file (not a folder, not hidden, not a system file). Lists keep their form: a
// list holding the newer extensions still reads in a program that takes only ".BMP" and ".JPG",
// which skips those lines.
bool IsPictureEntry(Files& files, std::wstring_view path);

// The characters after the last backslash, or the whole path when it holds none.
std::wstring FileNamePart(std::wstring_view path);

// The drive or share that a path lies on, ending in a backslash: C:\ for C:\a\b.bmp,
// \\server\share\ for \\server\share\a.bmp; empty for a path relative to the current drive
// or folder.
std::wstring PathRoot(std::wstring_view path);

// The lines of a list file that are kept in it without being entries, to be written back with
// the entries.
struct ListRest {
    struct Line {
        std::size_t After = 0; // how many entries came before it in the file
        std::wstring Text;
    };
    // Pictures on a drive or share that cannot be reached right now (a disk not plugged in, a
    // share not connected): whether they still exist cannot be told, so they stay.
    std::vector<Line> Unreachable;
    // Every line after the MaxListEntries-th entry, as read: a list made elsewhere may be
    // longer than the program shows.
    std::vector<std::wstring> Beyond;

    bool empty() const { return Unreachable.empty() && Beyond.empty(); }
};

struct PictureList {
    ReadStatus Status = ReadStatus::NotFound;
    std::vector<std::wstring> Entries; // accepted lines, in file order, at most MaxListEntries
    ListRest Rest;
};

// Reads a list file: NotFound unless it is a normal file; lines that are no picture entry are
// skipped, except those whose drive or share cannot be reached, which go to Rest; once
// MaxListEntries entries are accepted, the remaining lines go to Rest as they are. Unreadable
// tells a list that exists apart from an empty one, so nobody writes an empty list over it.
PictureList ReadPictureList(Files& files, const std::wstring& path);

// Replaces the list file by `entries`, each followed by CR LF. The old file survives a failure.
WriteResult WritePictureList(Files& files, const std::wstring& path,
                             const std::vector<std::wstring>& entries);

// The same with the lines that the file kept beside its entries: each unreachable line after
// as many entries as came before it when read (after all of them when fewer are left), the
// lines beyond the limit after everything else.
WriteResult WritePictureList(Files& files, const std::wstring& path,
                             const std::vector<std::wstring>& entries, const ListRest& rest);

} // namespace varonel
