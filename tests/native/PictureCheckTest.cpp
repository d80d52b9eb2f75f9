// What the program's own reading of the headers stops before a decoder sees the bytes, for the
// forms the system's codecs read beyond those the native decoders take.
#include "pictures/PictureCheck.h"

#include "pictures/TestPictures.h"

#include <gtest/gtest.h>
#include <string>

namespace varonel::testing {
namespace {

using picture::MayDecode;
using picture::Use;

// Lowest byte first, as GIF and BMP store their numbers: 1840 in two bytes is 30 07. Higher bits
// are dropped silently, and `bytes` must not exceed 8, the width of v.
std::string Little(std::uint64_t v, int bytes) {
    std::string s;
    for (int i = 0; i < bytes; ++i)
        s += static_cast<char>(v >> (8 * i));
    return s;
}

std::string Big32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
            static_cast<char>(v)};
}

// A signature and the header chunk; what follows does not matter to the check.
std::string Png(std::uint32_t width, std::uint32_t height) {
    // The five bytes after the sides need their length given, since their zeros would end a plain
    // literal early. The checksum is simply zero, and the check is expected to accept the picture
    // nevertheless.
    return std::string("\x89PNG\r\n\x1A\n", 8) + Big32(13) + "IHDR" + Big32(width) + Big32(height) +
           std::string("\x08\x02\0\0\0", 5) + Big32(0);
}

// A GIF of the given screen and frames, each frame with one data sub-block, after a graphic
// control extension and, for the first, a local colour table of two colours.
std::string Gif(int screenWidth, int screenHeight,
                std::initializer_list<std::pair<int, int>> frames) {
    std::string gif = "GIF89a" + Little(static_cast<std::uint32_t>(screenWidth), 2) +
                      Little(static_cast<std::uint32_t>(screenHeight), 2) +
                      std::string("\x80\0\0", 3) + std::string(6, '\x7F'); // global table
    bool first = true;
    for (const auto& [width, height] : frames) {
        gif += std::string("\x21\xF9\x04\x00\x00\x00\x00\x00", 8);
        // Only the first frame's flag byte announces a local table, whose six bytes must then
        // follow at once. The zero flag is built as a one-character string because a literal
        // holding just a zero would append nothing.
        gif += "\x2C" + Little(0, 4) + Little(static_cast<std::uint32_t>(width), 2) +
               Little(static_cast<std::uint32_t>(height), 2) +
               (first ? "\x80" : std::string(1, '\0'));
        if (first)
            gif += std::string(6, '\x11');
        gif += std::string("\x02\x03\x44\x01\x00", 5) + std::string(1, '\0');
        first = false;
    }
    return gif + "\x3B";
}

// BMP headers of `infoSize` bytes with room for `rows` bytes after them.
std::string Bmp(std::uint32_t infoSize, std::int32_t width, std::int32_t height, int bits,
                std::uint32_t compression, std::size_t rows) {
    std::string b = "BM" + Little(0, 8) + Little(14 + infoSize, 4) + Little(infoSize, 4);
    // The 12-byte header has 16-bit sides and no compression field, so `compression` goes unused
    // there. The other forms take 20 bytes up to the compression and are filled up with zeros, so
    // infoSize must be at least 20 or the subtraction wraps around.
    if (infoSize == 12)
        b += Little(static_cast<std::uint32_t>(width), 2) +
             Little(static_cast<std::uint32_t>(height), 2) + Little(1, 2) +
             Little(static_cast<std::uint32_t>(bits), 2);
    else
        b += Little(static_cast<std::uint32_t>(width), 4) +
             Little(static_cast<std::uint32_t>(height), 4) + Little(1, 2) +
             Little(static_cast<std::uint32_t>(bits), 2) + Little(compression, 4) +
             std::string(infoSize - 20, '\0');
    return b + std::string(rows, '\0');
}

TEST(PictureCheck, HeadersClaimingTooLargeAPictureAreStoppedInEveryFormTheSystemReads) {
    // BMP rows are padded to four bytes: 30 columns of 24 bits are 90 bytes, stored as 92, so 20
    // rows need 1840 and 1839 is refused. 100 x 70000 has far fewer pixels than the accepted 20000
    // x 20000, so a single side is limited too. The PNG cut at 20 bytes ends after its width; the
    // GIF cut at 30 ends inside its first frame's descriptor, before the frame's size.
    const struct {
        const char* what;
        std::string bytes;
        bool decodable;
    } cases[] = {
        {"PNG within the limit", Png(20000, 20000), true},
        {"PNG too tall", Png(100, 70000), false},
        {"PNG of 2^32 - 1 columns", Png(0xFFFFFFFF, 1), false},
        {"PNG of 40000 x 40000", Png(40000, 40000), false},
        {"PNG without its header chunk", Png(10, 10).substr(0, 20), false},
        {"GIF", Gif(100, 100, {{100, 100}, {50, 50}}), true},
        {"GIF screen too large", Gif(65535, 65535, {{10, 10}}), false},
        {"GIF frame too large after a small one", Gif(10, 10, {{10, 10}, {65535, 65535}}), false},
        {"GIF cut off in its frames", Gif(10, 10, {{10, 10}}).substr(0, 30), true},
        {"OS/2 BMP", Bmp(12, 30, 20, 24, 0, 1840), true},
        {"OS/2 BMP too large", Bmp(12, 65535, 65535, 1, 0, 0), false},
        {"OS/2 BMP short of rows", Bmp(12, 30, 20, 24, 0, 1839), false},
        {"version 5 BMP, top-down", Bmp(124, 30, -20, 24, 0, 1840), true},
        {"1-bit BMP, rows missing", Bmp(40, 65535, 10922, 1, 0, 0), false},
        {"1-bit BMP with its rows", Bmp(40, 100, 3, 1, 0, 48), true},
        {"bit fields, rows missing", Bmp(40, 4000, 4000, 16, 3, 0), false},
        {"run-length coded BMP ending early", Bmp(40, 2000, 2000, 8, 1, 2), true},
        {"run-length coded BMP too large", Bmp(40, 65535, 65535, 8, 1, 2), false},
        {"BMP of no width", Bmp(40, 0, 10, 24, 0, 0), false},
        {"BMP of negative width", Bmp(40, -10, 10, 24, 0, 1000), false},
        {"BMP header of an unknown size", Bmp(40, 1, 1, 24, 0, 4).replace(14, 1, "\x08"), false},
        {"another format", "II*\0 a TIFF, judged by its decoder", true},
    };
    // For these forms both uses must get the same answer, unlike the cut JPEG in the next test.
    for (const auto& c : cases) {
        EXPECT_EQ(MayDecode(c.bytes, Use::Size), c.decodable) << c.what;
        EXPECT_EQ(MayDecode(c.bytes, Use::Pixels), c.decodable) << c.what;
    }
}

TEST(PictureCheck, ACutOffJpegStillHasASizeButNoPixels) {
    const std::string bands = TestPicture("bands.jpg");
    ASSERT_TRUE(MayDecode(bands, Use::Pixels));
    // A JPEG closes with a two-byte end marker; the frame header that gives the size stands
    // earlier and survives this cut.
    const std::string cut = Truncated(bands, bands.size() - 2);
    EXPECT_TRUE(MayDecode(cut, Use::Size));
    EXPECT_FALSE(MayDecode(cut, Use::Pixels));
    // Both sides still fit the 16-bit fields of the frame header, so the claimed size itself must
    // be the reason for refusing.
    const std::string huge = WithFrameSize(bands, 65500, 65500);
    EXPECT_FALSE(MayDecode(huge, Use::Size));
    EXPECT_FALSE(MayDecode(Truncated(bands, MarkerOffset(bands, 0xC0, 1)), Use::Size))
        << "cut before its frame header";
}

} // namespace
} // namespace varonel::testing
