// Picture lists through the in-memory files: any bytes read as a list give entries that pass
// the entry test, at most MaxListEntries of them, and writing them and reading them back gives
// them again; in the UTF-8 form every line handed over is exactly bytes of the file (nothing
// malformed, overlong or surrogate gets through as something else). Any entries written and
// read back as lines come back as they were, in whichever form the write chose.
#include "base/DeviceNames.h"
#include "core/ListFile.h"
#include "fuzz/Fuzz.h"
#include "platform/TextFile.h"
#include "platform/memory/MemoryFiles.h"

#include <vector>

namespace varonel::fuzz {
namespace {

const std::wstring List = L"C:\\Varonel\\a.lst";
const std::wstring Copy = L"C:\\Varonel\\b.lst";

// Pictures the lines can name: absolute, relative to the current folder, a device's name.
void PutPictures(MemoryFiles& files) {
    files.SetCurrentFolder(L"C:\\Varonel");
    for (const auto* path : {L"C:\\P\\a.bmp", L"C:\\P\\b.JPG", L"C:\\Varonel\\c.jpg",
                             L"C:\\P\\NUL.jpg", L"C:\\P\\d.jpeg"})
        files.Put(path, "BM");
    files.Put(L"C:\\P\\hidden.bmp", "BM", {.Hidden = true});
    files.PutFolder(L"C:\\P\\folder.jpg");
}

void ReadAsList(std::string_view bytes) {
    MemoryFiles files;
    PutPictures(files);
    files.Put(List, std::string(bytes));
    const PictureList read = ReadPictureList(files, List);
    Require(read.Status == ReadStatus::Read, "a list file that exists is read");
    Require(read.Entries.size() <= static_cast<std::size_t>(MaxListEntries), "at most 5000");
    for (const auto& entry : read.Entries) {
        Require(IsPictureEntry(files, entry), "every entry passes the entry test");
        Require(!IsDeviceName(entry), "no entry names a device");
    }
    Require(WritePictureList(files, Copy, read.Entries).Ok(), "the entries can be written");
    Require(ReadPictureList(files, Copy).Entries == read.Entries,
            "written entries read back as they were");
    if (!bytes.starts_with(text::Utf8Mark))
        return;
    files.ReadLines(List, [bytes](std::wstring_view line) {
        const auto encoded = text::EncodeUtf8(line);
        Require(encoded.has_value(), "a UTF-8 line is text");
        Require(bytes.find(*encoded + "\r") != std::string_view::npos || bytes.ends_with(*encoded),
                "a UTF-8 line is the file's own bytes");
        return true;
    });
}

// The bytes as UTF-16LE text, split into entries at every NUL: a surrogate pair is one
// character, a lone surrogate stays as it is.
std::vector<std::wstring> Entries(std::string_view bytes) {
    std::vector<char32_t> units;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char32_t>(static_cast<std::uint8_t>(bytes[i]) |
                                              (static_cast<std::uint8_t>(bytes[i + 1]) << 8)));
    std::vector<std::wstring> entries(1);
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[++i] - 0xDC00);
        }
        if (c == 0)
            entries.emplace_back();
        else
            entries.back() += static_cast<wchar_t>(c);
    }
    return entries;
}

void WriteAsList(std::string_view bytes) {
    MemoryFiles files;
    files.Put(List, "old");
    const std::vector<std::wstring> entries = Entries(bytes);
    const WriteResult result = WritePictureList(files, List, entries);
    if (!result.Ok()) {
        Require(result.Status == WriteStatus::Unrepresentable && result.Line < entries.size(),
                "only a line that is no text stops a write, and its line is told");
        Require(!text::EncodeUtf8(entries[result.Line]), "the line told is no text");
        Require(files.Get(List) == "old", "a refused write leaves the old file");
        return;
    }
    // A CR ends a line when it is read, so only entries without one come back whole.
    for (const auto& entry : entries)
        if (entry.find(L'\r') != std::wstring::npos)
            return;
    std::vector<std::wstring> lines;
    files.ReadLines(List, [&lines](std::wstring_view line) {
        lines.emplace_back(line);
        return true;
    });
    // An empty last entry leaves nothing after the last line end.
    std::vector<std::wstring> expected = entries;
    Require(lines == expected, "written lines read back as they were");
}

} // namespace
} // namespace varonel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel::fuzz;
    // The first byte chooses: an even one reads the rest as a list file, an odd one writes it
    // as entries.
    if (size == 0)
        return 0;
    const std::string_view rest = Bytes(data + 1, size - 1);
    if (data[0] % 2 == 0)
        ReadAsList(rest);
    else
        WriteAsList(rest);
    return 0;
}
