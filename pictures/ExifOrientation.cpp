#include "pictures/ExifOrientation.h"

#include "pictures/JpegFile.h"

#include <cstdint>

namespace varonel::jpeg {
namespace {

constexpr std::uint8_t App1 = 0xE1;
constexpr std::string_view ExifName{"Exif\0\0", 6};

constexpr std::uint16_t TiffMagic = 42;
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t EntrySize = 12;

std::uint8_t At(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

// The TIFF structure inside the Exif block; every read is checked against its size by the
// caller, offsets counting from its first byte.
class Tiff {
public:
    Tiff(std::string_view bytes, bool bigEndian) : bytes_(bytes), bigEndian_(bigEndian) {}

    std::size_t Size() const { return bytes_.size(); }
    std::uint16_t Get16(std::size_t at) const {
        const unsigned first = At(bytes_, at);
        const unsigned second = At(bytes_, at + 1);
        return static_cast<std::uint16_t>(bigEndian_ ? (first << 8) | second
                                                     : (second << 8) | first);
    }
    std::uint32_t Get32(std::size_t at) const {
        const std::uint32_t high = Get16(bigEndian_ ? at : at + 2);
        const std::uint32_t low = Get16(bigEndian_ ? at + 2 : at);
        return (high << 16) | low;
    }

private:
    std::string_view bytes_;
    bool bigEndian_;
};

Orientation FromTiff(std::string_view bytes) {
    if (bytes.size() < 8 || (!bytes.starts_with("II") && !bytes.starts_with("MM")))
        return Orientation::AsStored;
    const Tiff tiff(bytes, bytes[0] == 'M');
    if (tiff.Get16(2) != TiffMagic)
        return Orientation::AsStored;
    // The tag belongs to the first directory, the main picture's; the directories chained after
    // it (the thumbnail's) are not followed.
    const std::size_t directory = tiff.Get32(4);
    if (directory > tiff.Size() || tiff.Size() - directory < 2)
        return Orientation::AsStored;
    const std::size_t entries = tiff.Get16(directory);
    const std::size_t first = directory + 2;
    if ((tiff.Size() - first) / EntrySize < entries)
        return Orientation::AsStored;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = first + EntrySize * i;
        if (tiff.Get16(entry) != OrientationTag)
            continue;
        // One SHORT, held in the first two bytes of the entry's value field.
        if (tiff.Get16(entry + 2) != ShortType || tiff.Get32(entry + 4) != 1)
            return Orientation::AsStored;
        const std::uint16_t value = tiff.Get16(entry + 8);
        return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::AsStored;
    }
    return Orientation::AsStored;
}

} // namespace

Orientation ReadOrientation(std::string_view b) {
    if (!LooksLikeJpeg(b))
        return Orientation::AsStored;
    // The Exif block comes before the frame header.
    std::size_t at = 2;
    while (const auto segment = NextHeaderSegment(b, at)) {
        if (IsFrameHeader(segment->Marker))
            break;
        if (segment->Marker == App1 && segment->Payload.starts_with(ExifName))
            return FromTiff(segment->Payload.substr(ExifName.size()));
    }
    return Orientation::AsStored;
}

} // namespace varonel::jpeg
