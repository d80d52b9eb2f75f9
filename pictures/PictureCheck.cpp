#include "pictures/PictureCheck.h"

#include "pictures/BmpFile.h"
#include "pictures/Image.h"
#include "pictures/JpegFile.h"

#include <cstdint>

namespace varonel::picture {
namespace {

std::uint8_t At(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

std::uint32_t Big32(std::string_view b, std::size_t i) {
    return (std::uint32_t{At(b, i)} << 24) | (std::uint32_t{At(b, i + 1)} << 16) |
           (std::uint32_t{At(b, i + 2)} << 8) | At(b, i + 3);
}

std::uint16_t Little16(std::string_view b, std::size_t i) {
    return static_cast<std::uint16_t>(At(b, i) | (At(b, i + 1) << 8));
}

// A size of nought is the decoder's to refuse; this only stops what would be too large.
bool TooLarge(std::uint64_t width, std::uint64_t height) {
    return !Image::CanHold(width == 0 ? 1 : width, height == 0 ? 1 : height);
}

Verdict JudgeJpeg(std::string_view b) {
    const jpeg::Frames frames = jpeg::Walk(b);
    const bool size = frames.HasFrame && frames.SizesFit && frames.ScansFilled;
    return {size, size && frames.Whole && frames.Supported};
}

Verdict Both(bool may) {
    return {may, may};
}

constexpr std::string_view PngSignature{"\x89PNG\r\n\x1A\n", 8};

// The first chunk of every PNG is its header: 13 bytes, the width and height first.
bool PngMayDecode(std::string_view b) {
    return b.size() >= 24 && b.substr(12, 4) == "IHDR" && !TooLarge(Big32(b, 16), Big32(b, 20));
}

bool IsGif(std::string_view b) {
    return b.size() >= 6 && (b.substr(0, 6) == "GIF87a" || b.substr(0, 6) == "GIF89a");
}

// Past a run of data sub-blocks, each a length byte and that many bytes, ended by a zero length.
std::size_t SkipSubBlocks(std::string_view b, std::size_t at) {
    while (at < b.size() && At(b, at) != 0)
        at += 1 + std::size_t{At(b, at)};
    return at + 1;
}

// Past a colour table, when the flags byte at `flags` says one follows.
std::size_t SkipColourTable(std::string_view b, std::size_t flags, std::size_t at) {
    return (At(b, flags) & 0x80) ? at + 3 * (std::size_t{2} << (At(b, flags) & 0x07)) : at;
}

// The screen and every frame: the system's decoder reads them all when it is created. A file
// that runs out on the way is the decoder's to refuse.
bool GifMayDecode(std::string_view b) {
    constexpr std::uint8_t Frame = 0x2C;
    constexpr std::uint8_t Extension = 0x21;
    if (b.size() < 13 || TooLarge(Little16(b, 6), Little16(b, 8)))
        return false;
    std::size_t at = SkipColourTable(b, 10, 13);
    while (at < b.size()) {
        const std::uint8_t block = At(b, at);
        if (block == Frame) {
            if (at + 10 > b.size())
                return true;
            if (TooLarge(Little16(b, at + 5), Little16(b, at + 7)))
                return false;
            at = SkipColourTable(b, at + 9, at + 10);
            at = SkipSubBlocks(b, at + 1); // past the code size, then the data
        } else if (block == Extension) {
            at = SkipSubBlocks(b, at + 2);
        } else {
            return true; // the trailer, or something the decoder will judge
        }
    }
    return true;
}

} // namespace

bool NeedsWholeFile(std::string_view head) {
    return jpeg::LooksLikeJpeg(head);
}

Verdict Judge(std::string_view b) {
    return Judge(b, b.size());
}

Verdict Judge(std::string_view b, std::uint64_t fileSize) {
    if (jpeg::LooksLikeJpeg(b))
        return JudgeJpeg(b);
    if (b.size() >= 2 && b[0] == 'B' && b[1] == 'M')
        return Both(bmp::ClaimedSize(b, fileSize).has_value());
    if (b.substr(0, PngSignature.size()) == PngSignature)
        return Both(PngMayDecode(b));
    if (IsGif(b))
        return Both(GifMayDecode(b));
    return Both(true);
}

bool MayDecode(std::string_view b, Use use) {
    const Verdict verdict = Judge(b);
    return use == Use::Size ? verdict.Size : verdict.Pixels;
}

} // namespace varonel::picture
