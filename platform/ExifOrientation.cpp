#include "platform/ExifOrientation.h"

#include "platform/JpegFile.h"

#include <cstdint>

namespace varonel::jpeg {
namespace {

constexpr std::uint8_t Prefix = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t App1 = 0xE1;
constexpr std::string_view ExifName{"Exif\0\0", 6};

constexpr std::uint16_t TiffMagic = 42;
constexpr std::uint16_t OrientationTag = 0x0112;
constexpr std::uint16_t ShortType = 3;
constexpr std::size_t EntrySize = 12;

std::uint8_t At(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

// Markers without a length: restart markers and TEM.
bool StandsAlone(std::uint8_t marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// Start-of-frame markers: 0xC0 to 0xCF but for the Huffman and arithmetic coding tables (0xC4,
// 0xCC) and the reserved 0xC8.
bool StartsFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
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
    std::size_t at = 2;
    while (true) {
        // Stray bytes and fill bytes before a marker are skipped, as decoders skip them.
        while (at < b.size() && At(b, at) != Prefix)
            ++at;
        while (at < b.size() && At(b, at) == Prefix)
            ++at;
        if (at >= b.size())
            return Orientation::AsStored;
        const std::uint8_t marker = At(b, at++);
        if (StandsAlone(marker) || marker == StartOfImage || marker == 0x00)
            continue;
        if (marker == EndOfImage || marker == StartOfScan || StartsFrame(marker))
            return Orientation::AsStored;
        if (b.size() - at < 2)
            return Orientation::AsStored;
        const std::size_t length = (std::size_t{At(b, at)} << 8) | At(b, at + 1);
        if (length < 2 || length > b.size() - at)
            return Orientation::AsStored;
        const std::string_view payload = b.substr(at + 2, length - 2);
        if (marker == App1 && payload.starts_with(ExifName))
            return FromTiff(payload.substr(ExifName.size()));
        at += length;
    }
}

} // namespace varonel::jpeg
