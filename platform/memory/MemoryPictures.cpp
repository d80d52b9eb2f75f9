#include "pictures/BmpFile.h"
#include "pictures/OtherFormats.h"
#include "pictures/OwnDecoders.h"
#include "pictures/PictureDecoder.h"
#include "platform/memory/MemoryDesktop.h"

#include <cstring>
#include <utility>

namespace varonel {

std::optional<Picture> MemoryPictures::Open(const std::wstring& path) {
    ++Opened;
    auto bytes = files_.ReadBytes(path);
    if (!bytes)
        return std::nullopt;
    return OpenPictureFile(std::make_unique<BytesFile>(std::move(*bytes)));
}

bool MemoryPictures::SaveBmp(const std::wstring& path, const Image& image) {
    std::string bytes;
    bytes.reserve(bmp::HeaderBytes + image.SizeBytes());
    bmp::Write(image, [&bytes](const std::uint8_t* data, std::size_t size) {
        bytes.append(reinterpret_cast<const char*>(data), size);
        return true;
    });
    ++Saves;
    return files_.WriteBytes(path, std::move(bytes));
}

bool MemoryPictures::SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) {
    if (!Inside(region, picture.Size()))
        return false;
    ++Saves;
    ++SavesInBands;
    std::string bytes(bmp::FileSize({region.Width, region.Height}), '\0');
    const bool written = bmp::WriteDecoded(
        picture, region,
        [&bytes](std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
            if (offset > bytes.size() || size > bytes.size() - offset)
                return false;
            std::memcpy(bytes.data() + offset, data, size);
            return true;
        });
    return written && files_.WriteBytes(path, std::move(bytes));
}

bool MemoryPictures::SaveBmp(const std::wstring& path, PictureSize size,
                             const bmp::PlacedRows& rows) {
    ++Saves;
    // Filled with a byte no row has by chance, so that a piece left unwritten shows.
    std::string bytes(bmp::FileSize(size), '\xA5');
    const bool written = bmp::WritePlaced(
        size, rows, [&bytes](std::uint64_t offset, const std::uint8_t* data, std::size_t count) {
            if (offset > bytes.size() || count > bytes.size() - offset)
                return false;
            std::memcpy(bytes.data() + offset, data, count);
            return true;
        });
    return written && files_.WriteBytes(path, std::move(bytes));
}

} // namespace varonel
