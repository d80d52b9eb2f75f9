#include "platform/BmpFile.h"
#include "platform/memory/MemoryDesktop.h"

namespace varonel {

std::optional<Image> MemoryPictures::Load(const std::wstring& path) {
    const auto bytes = files_.Get(path);
    if (!bytes)
        return std::nullopt;
    return bmp::Decode(*bytes);
}

bool MemoryPictures::SaveBmp(const std::wstring& path, const Image& image) {
    const auto header = bmp::Header(image);
    std::string bytes(header.begin(), header.end());
    bytes.reserve(bytes.size() + image.SizeBytes());
    for (int y = image.Height() - 1; y >= 0; --y)
        bytes.append(reinterpret_cast<const char*>(image.Row(y)), image.Stride());
    ++Saves;
    return files_.WriteBytes(path, std::move(bytes));
}

} // namespace varonel
