#include "core/ListFile.h"

#include "base/DeviceNames.h"
#include "base/Text.h"

namespace varonel {

bool IsPictureEntry(Files& files, std::wstring_view path) {
    if (path.size() < 4)
        return false;
    const std::wstring extension = UpperAscii(path.substr(path.size() - 4));
    if (extension != L".BMP" && extension != L".JPG")
        return false;
    // Asked about a device, the system would report a file, and opening it opens the device.
    if (IsDeviceName(path))
        return false;
    return files.IsNormalFile(std::wstring(path));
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
