#include "platform/BmpFile.h"
#include "platform/JpegDecoder.h"
#include "platform/JpegFile.h"
#include "platform/PictureCheck.h"
#include "platform/memory/MemoryDesktop.h"

namespace varonel {

std::optional<Image> MemoryPictures::Load(const std::wstring& path) {
    const auto bytes = files_.ReadBytes(path);
    if (!bytes || !picture::MayDecode(*bytes, picture::Use::Pixels))
        return std::nullopt;
    // By content, as the system's codecs choose, whatever the name says.
    if (jpeg::LooksLikeJpeg(*bytes))
        return libjpeg::Decode(*bytes);
    return bmp::Decode(*bytes);
}

std::optional<PictureSize> MemoryPictures::Measure(const std::wstring& path) {
    const auto bytes = files_.ReadBytes(path);
    if (!bytes || !picture::MayDecode(*bytes, picture::Use::Size))
        return std::nullopt;
    if (jpeg::LooksLikeJpeg(*bytes))
        return libjpeg::Measure(*bytes);
    return bmp::Measure(*bytes);
}

std::optional<Image> MemoryPictures::LoadRegion(const std::wstring& path, PictureRect region) {
    const auto bytes = files_.ReadBytes(path);
    if (!bytes || !picture::MayDecode(*bytes, picture::Use::Pixels))
        return std::nullopt;
    if (jpeg::LooksLikeJpeg(*bytes))
        return libjpeg::DecodeRegion(*bytes, region);
    return bmp::DecodeRegion(*bytes, region);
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

} // namespace varonel
