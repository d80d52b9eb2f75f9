#include "core/ListFile.h"

#include "base/DeviceNames.h"
#include "base/Text.h"

#include <algorithm>
#include <iterator>
#include <map>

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

std::wstring PathRoot(std::wstring_view path) {
    if (path.size() >= 2 && path[1] == L':')
        return std::wstring(path.substr(0, 2)) + L'\\';
    if (!path.starts_with(L"\\\\"))
        return {};
    // \\server\share\: up to the backslash after the share's name.
    const auto server = path.find(L'\\', 2);
    const auto share = server == std::wstring_view::npos ? server : path.find(L'\\', server + 1);
    return share == std::wstring_view::npos ? std::wstring(path) + L'\\'
                                            : std::wstring(path.substr(0, share + 1));
}

namespace {

// A picture line whose file was not found is kept when its drive or share is not there at all:
// its file may well exist. Each root is asked once per list, as a share that is not connected
// can take long to answer.
class Reachability {
public:
    explicit Reachability(Files& files) : files_(files) {}

    bool OfPath(std::wstring_view path) {
        const std::wstring root = PathRoot(path);
        if (root.empty())
            return true;
        const auto known = roots_.find(UpperAscii(root));
        if (known != roots_.end())
            return known->second;
        const bool reachable = files_.IsReachableRoot(root);
        roots_.emplace(UpperAscii(root), reachable);
        return reachable;
    }

private:
    Files& files_;
    std::map<std::wstring, bool> roots_;
};

} // namespace

// The file is read first and its picture lines looked up afterwards, many at once, which the
// platform may do side by side; no more of them are looked up than could still be accepted, so
// the lines beyond the last entry are never looked up.
PictureList ReadPictureList(Files& files, const std::wstring& path) {
    PictureList list;
    if (!files.IsNormalFile(path))
        return list;
    struct Line {
        std::wstring Text;
        bool Candidate; // a picture's extension and no device's name
    };
    std::vector<Line> lines;
    list.Status = files.ReadLines(path, [&](std::wstring_view line) {
        lines.push_back({std::wstring(line), HasPictureExtension(line) && !IsDeviceName(line)});
        return true;
    });
    if (list.Status != ReadStatus::Read)
        return PictureList{list.Status, {}, {}};

    Reachability reachability(files);
    const auto limit = static_cast<std::size_t>(MaxListEntries);
    std::size_t next = 0;
    while (next < lines.size() && list.Entries.size() < limit) {
        std::vector<std::wstring_view> asked;
        std::size_t end = next;
        for (; end < lines.size() && list.Entries.size() + asked.size() < limit; ++end)
            if (lines[end].Candidate)
                asked.push_back(lines[end].Text);
        const std::vector<bool> normal = files.AreNormalFiles(asked);
        std::size_t answer = 0;
        for (; next < end; ++next) {
            Line& line = lines[next];
            if (!line.Candidate)
                continue;
            if (normal[answer++])
                list.Entries.push_back(std::move(line.Text));
            else if (!reachability.OfPath(line.Text))
                list.Rest.Unreachable.push_back({list.Entries.size(), std::move(line.Text)});
        }
    }
    for (; next < lines.size(); ++next)
        list.Rest.Beyond.push_back(std::move(lines[next].Text));
    return list;
}

WriteResult WritePictureList(Files& files, const std::wstring& path,
                             const std::vector<std::wstring>& entries) {
    return files.ReplaceLines(path, entries);
}

WriteResult WritePictureList(Files& files, const std::wstring& path,
                             const std::vector<std::wstring>& entries, const ListRest& rest) {
    if (rest.empty())
        return files.ReplaceLines(path, entries);
    std::vector<std::wstring> lines;
    lines.reserve(entries.size() + rest.Unreachable.size() + rest.Beyond.size());
    auto kept = rest.Unreachable.begin();
    for (std::size_t i = 0; i <= entries.size(); ++i) {
        for (; kept != rest.Unreachable.end() && (kept->After <= i || i == entries.size()); ++kept)
            lines.push_back(kept->Text);
        if (i < entries.size())
            lines.push_back(entries[i]);
    }
    lines.insert(lines.end(), rest.Beyond.begin(), rest.Beyond.end());
    return files.ReplaceLines(path, lines);
}

} // namespace varonel
