#include "core/ListFile.h"

#include "base/DeviceNames.h"
#include "base/Text.h"

#include <algorithm>
#include <iterator>

namespace varonel {
namespace {

// Upper case, with the dot.
constexpr std::wstring_view PictureExtensions[] = {
    L".BMP", L".DIB", L".JPG", L".JPEG", L".JPE", L".JFIF", L".PNG", L".GIF", L".TIF", L".TIFF",
};

bool HasPictureExtension(std::wstring_view path) {
    const auto dot = path.rfind(L'.');
    if (dot == std::wstring_view::npos)
        return false;
    const std::wstring_view extension = path.substr(dot);
    const auto same = [extension](std::wstring_view known) {
        return std::equal(extension.begin(), extension.end(), known.begin(), known.end(),
                          [](wchar_t a, wchar_t b) { return UpperAscii(a) == b; });
    };
    return std::any_of(std::begin(PictureExtensions), std::end(PictureExtensions), same);
}

} // namespace

bool IsPictureEntry(Files& files, std::wstring_view path) {
    // Asked about a device, the system would report a file, and opening it opens the device.
    return HasPictureExtension(path) && !IsDeviceName(path) &&
           files.IsNormalFile(std::wstring(path));
}

std::wstring FileNamePart(std::wstring_view path) {
    const auto slash = path.rfind(L'\\');
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

PictureList ReadPictureList(Files& files, const std::wstring& path) {
    PictureList list;
    if (!files.IsNormalFile(path))
        return list;
    list.Status = files.ReadLines(path, [&](std::wstring_view line) {
        if (IsPictureEntry(files, line))
            list.Entries.emplace_back(line);
        return list.Entries.size() < static_cast<std::size_t>(MaxListEntries);
    });
    if (list.Status != ReadStatus::Read)
        list.Entries.clear();
    return list;
}

WriteResult WritePictureList(Files& files, const std::wstring& path,
                             const std::vector<std::wstring>& entries) {
    return files.ReplaceLines(path, entries);
}

} // namespace varonel
