#pragma once
// The pictures that make-pictures.sh writes before the tests run, what they show, and the
// forms the tests derive from them: damaged copies and BMP forms no common encoder writes.

#include "contract/PlatformFixture.h"
#include "pictures/Image.h"
#include "platform/Pictures.h"

#include <array>
#include <cstdint>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace varonel {
// How GoogleTest prints sizes in a failure.
inline void PrintTo(const PictureSize& size, std::ostream* out) {
    *out << size.Width << "x" << size.Height;
}
} // namespace varonel

namespace varonel::testing {

// Fields of a file's bytes: little-endian ones for reading BMP headers.
inline std::uint32_t Get32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<std::uint8_t>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// Big-endian, for JPEG segment lengths.
inline std::size_t Get16Big(const std::string& b, std::size_t at) {
    return (std::size_t{static_cast<std::uint8_t>(b[at])} << 8) |
           static_cast<std::uint8_t>(b[at + 1]);
}

inline std::uint16_t Get16(const std::string& b, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(b[at]) |
                                      (static_cast<std::uint8_t>(b[at + 1]) << 8));
}

// A fresh folder on the platform under test, and loading a picture from given bytes there.
class PictureTest : public ::testing::Test {
protected:
    std::unique_ptr<PlatformFixture> fixture = MakePlatformFixture();
    Platform os = fixture->Services();
    std::wstring dir = fixture->Folder();

    std::optional<Image> LoadBytes(const std::wstring& name, const std::string& bytes) {
        fixture->PutBytes(name, bytes);
        return os.pictures.Load(dir + name);
    }
};

// The bytes of one of them, from the folder named by VARONEL_TEST_PICTURES (ctest sets it).
// Empty, and the test fails, when it is not there.
std::string TestPicture(std::string_view name);

// Six 16 x 16 blocks, three a row, row by row: the 48 x 32 "blocks" pictures.
using Blocks = std::array<Rgb, 6>;
inline constexpr Blocks BlockColours{
    {{220, 40, 40}, {40, 200, 60}, {30, 60, 210}, {230, 220, 50}, {240, 240, 240}, {20, 20, 20}}};
// The same in grey, as ImageMagick weighs the channels (Rec. 709 luma).
inline constexpr Blocks GreyBlocks{
    {{78, 78, 78}, {156, 156, 156}, {64, 64, 64}, {210, 210, 210}, {240, 240, 240}, {20, 20, 20}}};
// The two-colour picture: red and blue blocks alternating.
inline constexpr Blocks TwoColourBlocks{
    {{220, 40, 40}, {30, 60, 210}, {220, 40, 40}, {30, 60, 210}, {220, 40, 40}, {30, 60, 210}}};
// The 512 x 1100 "bands" pictures: eleven bands of 100 rows, top to bottom.
inline constexpr std::array<Rgb, 11> BandColours{{{220, 40, 40},
                                                  {40, 200, 60},
                                                  {30, 60, 210},
                                                  {230, 220, 50},
                                                  {240, 240, 240},
                                                  {20, 20, 20},
                                                  {200, 60, 200},
                                                  {60, 200, 200},
                                                  {128, 128, 128},
                                                  {250, 150, 30},
                                                  {90, 40, 10}}};

// Each channel within `tolerance` (JPEG is lossy, 16-bit BMPs keep 5 or 6 bits a channel);
// `side` is the side of a block, smaller in a picture decoded reduced.
::testing::AssertionResult ShowsBlocks(const std::optional<Image>& image, const Blocks& colours,
                                       int tolerance, int side = 16);
// Checks the middle row of every band, at both ends and in the middle of the row.
::testing::AssertionResult ShowsBands(const std::optional<Image>& image, int tolerance);

// A binary PNM, colour (P6) or grey (P5) with 255 as its largest value, as djpeg writes them; grey
// becomes three equal channels. Nothing, and the test fails, for anything else.
std::optional<Image> ReadPnm(const std::string& bytes);

// Derived forms.
std::string Truncated(std::string bytes, std::size_t size);
// An Exif block saying "rotate 90 degrees to show" put before the JPEG's other segments.
std::string WithExifRotation(const std::string& jpeg);
// The same with any orientation value, in either byte order.
std::string WithExifOrientation(const std::string& jpeg, std::uint16_t orientation, bool bigEndian);
// One entry of a TIFF directory; the first two bytes of its value field hold `value`.
struct TiffEntry {
    std::uint16_t tag = 0;
    std::uint16_t type = 0;
    std::uint32_t count = 0;
    std::uint16_t value = 0;
};
inline constexpr std::uint16_t OrientationTag = 0x0112;
inline constexpr std::uint16_t ShortType = 3;
inline TiffEntry OrientationEntry(std::uint16_t value) {
    return {OrientationTag, ShortType, 1, value};
}
// The TIFF structure of an Exif block: its header, then `directories` one after another, each
// pointing at the next and the last at `lastNext` (0: no further directory).
std::string TiffBytes(bool bigEndian, const std::vector<std::vector<TiffEntry>>& directories,
                      std::uint32_t lastNext = 0);
// The APP1 segment of an Exif block holding `tiff`.
std::string ExifSegment(std::string_view tiff);
// `segments` put right after the JPEG's start-of-image marker.
std::string WithSegments(const std::string& jpeg, const std::string& segments);
// A JPEG whose frame header claims a height of 0 lines.
std::string WithZeroHeight(std::string jpeg);
// A JPEG whose frame header claims another size, its data left as it is: a few hundred bytes
// that say they are a huge picture.
std::string WithFrameSize(std::string jpeg, int width, int height);
// A grey progressive JPEG made by hand, of mid grey: one DC scan whose every block costs exactly
// one bit, the least any Huffman-coded block can cost, and no AC scan at all.
std::string DcOnlyProgressive(int width, int height);
// The headers of an uncompressed BMP with `bits` bits a pixel, without its rows.
std::string BmpHeadersOnly(int width, int height, int bits);
// The offset of the n-th (from 1) marker `code` in a JPEG, or npos.
std::size_t MarkerOffset(const std::string& jpeg, std::uint8_t code, int n);
// From ImageMagick's bottom-up 24-bit BMP: the same rows stored top-down, and stored in 32 bits
// a pixel (BI_RGB, the fourth byte unused).
std::string TopDown(const std::string& bmp24);
std::string As32Bit(const std::string& bmp24);
// The blocks as a 4-bit run-length-encoded BMP, which ImageMagick does not write.
std::string Rle4Blocks();

// The first pixel where `part` differs from the same-sized rectangle of `whole` at `r`, in
// colour or in alpha, or ""; the padding of `part`'s rows must be zeros.
std::string PartDifference(const Image& part, const Image& whole, PictureRect r);

} // namespace varonel::testing
