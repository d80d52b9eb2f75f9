#include "platform/JpegFile.h"

#include <cstdint>
#include <cstring>

namespace varonel::jpeg {
namespace {

constexpr std::uint8_t Prefix = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;

std::uint8_t At(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

// Markers that stand alone, without a length: restart markers and TEM.
bool StandsAlone(std::uint8_t marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// Start-of-frame markers: 0xC0 to 0xCF but for the Huffman and arithmetic coding tables (0xC4,
// 0xCC) and the reserved 0xC8.
bool StartsFrame(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// From the start of entropy-coded data to the 0xFF of the marker that ends it, or npos. Inside
// the data a 0xFF is followed by a stuffed zero or a restart marker; anything else is a marker.
std::size_t EndOfEntropyData(std::string_view b, std::size_t at) {
    while (at < b.size()) {
        const void* found = std::memchr(b.data() + at, Prefix, b.size() - at);
        if (!found)
            return std::string_view::npos;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - b.data());
        if (at + 1 >= b.size())
            return std::string_view::npos;
        const std::uint8_t next = At(b, at + 1);
        if (next != 0x00 && next != Prefix && !(next >= 0xD0 && next <= 0xD7))
            return at;
        at += next == Prefix ? 1 : 2; // a run of fill bytes may precede the marker
    }
    return std::string_view::npos;
}

} // namespace

bool LooksLikeJpeg(std::string_view b) {
    return b.size() >= 3 && At(b, 0) == Prefix && At(b, 1) == StartOfImage && At(b, 2) == Prefix;
}

bool IsWhole(std::string_view b) {
    if (!LooksLikeJpeg(b))
        return false;
    std::size_t at = 2;
    std::size_t scans = 0;
    while (true) {
        // Decoders skip stray bytes before a marker (with a warning), so this does too.
        while (at < b.size() && At(b, at) != Prefix)
            ++at;
        while (at < b.size() && At(b, at) == Prefix)
            ++at;
        if (at >= b.size())
            return false;
        const std::uint8_t marker = At(b, at++);
        if (marker == EndOfImage)
            return true;
        // 0xFF 0x00 outside a scan is a stray stuffed byte, skipped like any other stray byte.
        if (StandsAlone(marker) || marker == StartOfImage || marker == 0x00)
            continue;
        if (at + 2 > b.size())
            return false;
        const std::size_t length = (std::size_t{At(b, at)} << 8) | At(b, at + 1);
        if (length < 2 || length > b.size() - at)
            return false;
        at += length;
        if (marker == StartOfScan) {
            if (++scans > MaxScans)
                return false;
            at = EndOfEntropyData(b, at);
            if (at == std::string_view::npos)
                return false;
        }
    }
}

std::optional<PictureSize> FrameSize(std::string_view b) {
    if (!LooksLikeJpeg(b))
        return std::nullopt;
    std::size_t at = 2;
    while (true) {
        while (at < b.size() && At(b, at) != Prefix)
            ++at;
        while (at < b.size() && At(b, at) == Prefix)
            ++at;
        if (at >= b.size())
            return std::nullopt;
        const std::uint8_t marker = At(b, at++);
        if (StandsAlone(marker) || marker == StartOfImage || marker == 0x00)
            continue;
        if (marker == EndOfImage || marker == StartOfScan || b.size() - at < 2)
            return std::nullopt;
        const std::size_t length = (std::size_t{At(b, at)} << 8) | At(b, at + 1);
        if (length < 2 || length > b.size() - at)
            return std::nullopt;
        if (StartsFrame(marker)) {
            // Length, sample precision, then the number of lines and of samples a line.
            if (length < 8)
                return std::nullopt;
            const int height = (At(b, at + 3) << 8) | At(b, at + 4);
            const int width = (At(b, at + 5) << 8) | At(b, at + 6);
            if (width == 0 || height == 0)
                return std::nullopt;
            return PictureSize{width, height};
        }
        at += length;
    }
}

} // namespace varonel::jpeg
