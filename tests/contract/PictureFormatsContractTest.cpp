// PNG, GIF, TIFF and every BMP form, checked against the platform's pictures: the same decoders in
// both builds (libpng, giflib, libtiff and the program's own BMP reader, natively Debian's
// libraries and in Varonel.exe static builds of the same versions) must give the same pixels and
// the same transparency.
#include "contract/PlatformFixture.h"
#include "pictures/TestPictures.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class PictureFormats : public PictureTest {};

std::wstring Wide(const char* name) {
    return std::wstring(name, name + std::strlen(name));
}

TEST_F(PictureFormats, EachFormatLoadsWithItsColours) {
    const struct {
        const char* file;
        const Blocks& colours;
        int tolerance;
    } cases[] = {
        {"png24.png", BlockColours, 0},
        {"png8.png", BlockColours, 0},
        {"png-grey.png", GreyBlocks, 1},
        {"png48.png", BlockColours, 0},
        {"png-interlaced.png", BlockColours, 0},
        {"gif-frames.gif", BlockColours, 0}, // the first frame; the second is one brown field
        {"gif-interlaced.gif", BlockColours, 0},
        {"tiff.tif", BlockColours, 0},
        {"tiff-lzw.tiff", BlockColours, 0},
        // By content, whatever the name says.
        {"png-named.jpg", BlockColours, 0},
    };
    for (const auto& c : cases) {
        const std::wstring name = Wide(c.file);
        EXPECT_TRUE(ShowsBlocks(LoadBytes(name, TestPicture(c.file)), c.colours, c.tolerance))
            << c.file;
        const auto size = os.pictures.Measure(dir + name);
        ASSERT_TRUE(size) << c.file;
        EXPECT_EQ(size->Width, 48) << c.file;
        EXPECT_EQ(size->Height, 32) << c.file;
    }
    EXPECT_TRUE(ShowsBlocks(LoadBytes(L"blocks.dib", TestPicture("bmp24.bmp")), BlockColours, 0))
        << "a DIB is a BMP";
}

TEST_F(PictureFormats, EveryBmpFormLoadsWithItsColours) {
    const struct {
        const char* file;
        const Blocks& colours;
        int tolerance;
    } cases[] = {
        {"bmp1.bmp", TwoColourBlocks, 0},
        {"bmp4.bmp", BlockColours, 0},
        {"bmp8.bmp", BlockColours, 0},
        {"bmp8-rle.bmp", BlockColours, 0},
        {"bmp16-555.bmp", BlockColours, 8},
        {"bmp16-565.bmp", BlockColours, 8},
        {"bmp24-os2.bmp", BlockColours, 0},
        // The first block is half transparent: its colour stays, nothing is blended in.
        {"bmp32.bmp", BlockColours, 0},
    };
    for (const auto& c : cases) {
        const std::wstring name(c.file, c.file + std::strlen(c.file));
        EXPECT_TRUE(ShowsBlocks(LoadBytes(name, TestPicture(c.file)), c.colours, c.tolerance))
            << c.file;
    }
    EXPECT_TRUE(ShowsBlocks(LoadBytes(L"rle4.bmp", Rle4Blocks()), BlockColours, 0)) << "RLE4";
}

// Many programs leave the fourth byte of a 32-bit BMP at 0: taken as alpha, their pictures would
// vanish into the background colour. PNG, GIF and TIFF keep theirs (the contract tests).
TEST_F(PictureFormats, FourthByteOfA32BitBmpIsNoAlpha) {
    fixture->PutBytes(L"bmp32.bmp", TestPicture("bmp32.bmp")); // its first block at half alpha
    auto picture = os.pictures.Open(dir + L"bmp32.bmp");
    ASSERT_TRUE(picture);
    picture->SetBackground({58, 110, 165});
    EXPECT_TRUE(ShowsBlocks(picture->Read(), BlockColours, 0));
}

TEST_F(PictureFormats, PalettePictureConvertedInBandsKeepsItsRowsInOrder) {
    EXPECT_TRUE(ShowsBands(LoadBytes(L"bands.bmp", TestPicture("bands.bmp")), 0));
}

TEST_F(PictureFormats, CutOffCompressedBmpGivesNothing) {
    const std::string rle8 = TestPicture("bmp8-rle.bmp");
    EXPECT_FALSE(LoadBytes(L"cut.bmp", Truncated(rle8, rle8.size() - 100)));
    EXPECT_FALSE(LoadBytes(L"cut4.bmp", Truncated(Rle4Blocks(), 120)));
}

TEST_F(PictureFormats, TallPicturesKeepTheirRowsInOrder) {
    for (const char* file : {"bands.png", "bands.gif", "bands.tif"})
        EXPECT_TRUE(ShowsBands(LoadBytes(Wide(file), TestPicture(file)), 0)) << file;
}

// The colour in the middle of block `i`.
Rgb BlockOf(const Image& image, int i) {
    return image.Pixel(16 * (i % 3) + 8, 16 * (i / 3) + 8);
}

::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance) {
    const auto close = [tolerance](int x, int y) { return std::abs(x - y) <= tolerance; };
    if (close(got.R, want.R) && close(got.G, want.G) && close(got.B, want.B))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << int{got.R} << "," << int{got.G} << "," << int{got.B} << "), not ("
           << int{want.R} << "," << int{want.G} << "," << int{want.B} << ")";
}

constexpr Rgb Sky{58, 110, 165};

TEST_F(PictureFormats, TransparencyIsDrawnOverTheBackgroundThePictureIsGiven) {
    const struct {
        const char* file;
        int halfBlock;  // half transparent, -1 for none
        int clearBlock; // fully transparent
        int tolerance;  // of the half transparent block
    } cases[] = {
        {"png-alpha.png", 0, 1, 1},
        // Stored with a separate alpha; a decoder may premultiply on the way and take it back.
        {"tiff-alpha.tif", 0, 1, 2},
        {"png8-transparent.png", -1, 2, 0},
        {"gif-transparent.gif", -1, 2, 0},
    };
    for (const auto& c : cases) {
        const std::wstring name = Wide(c.file);
        fixture->PutBytes(name, TestPicture(c.file));
        auto picture = os.pictures.Open(dir + name);
        ASSERT_TRUE(picture) << c.file;
        picture->SetBackground(Sky);
        const auto image = picture->Read();
        ASSERT_TRUE(image) << c.file;
        for (int i = 0; i < 6; ++i) {
            const Rgb block = BlockColours[static_cast<std::size_t>(i)];
            const auto half = [&block](std::uint8_t Rgb::*channel) {
                return OverBackground(block.*channel, Sky.*channel, 128);
            };
            if (i == c.clearBlock)
                EXPECT_EQ(BlockOf(*image, i), Sky) << c.file << " block " << i;
            else if (i == c.halfBlock)
                EXPECT_TRUE(Near(BlockOf(*image, i), {half(&Rgb::R), half(&Rgb::G), half(&Rgb::B)},
                                 c.tolerance))
                    << c.file << " block " << i;
            else
                EXPECT_EQ(BlockOf(*image, i), block) << c.file << " block " << i;
        }
        // A part is drawn the same; a picture given no background is drawn over black.
        const auto part = picture->Read({16, 0, 32, 16});
        ASSERT_TRUE(part) << c.file;
        EXPECT_EQ(PartDifference(*part, *image, {16, 0, 32, 16}), "") << c.file;
        const auto unset = os.pictures.Load(dir + name);
        ASSERT_TRUE(unset) << c.file;
        EXPECT_EQ(BlockOf(*unset, c.clearBlock), (Rgb{0, 0, 0})) << c.file;
    }
}

TEST_F(PictureFormats, PartOfAPictureIsThatPartOfTheWholePicture) {
    const char* const files[] = {
        "png24.png",           "png-interlaced.png", "png-alpha.png",  "gif-interlaced.gif",
        "gif-transparent.gif", "tiff-lzw.tiff",      "tiff-alpha.tif", "bands.png",
        "bands.gif",           "bands.tif",          "bmp1.bmp",       "bmp8-rle.bmp",
        "bmp16-565.bmp",       "bmp32.bmp",          "bands.bmp"};
    for (const char* file : files) {
        const std::wstring name = Wide(file);
        fixture->PutBytes(name, TestPicture(file));
        const auto whole = os.pictures.Load(dir + name);
        ASSERT_TRUE(whole) << file;
        const int width = whole->Width();
        const int height = whole->Height();
        std::vector<PictureRect> regions{{0, 0, width, height}, {width - 1, height - 1, 1, 1}};
        for (const int x : {0, 7, 16, 31})
            for (const int y : {0, 9, 16, 31})
                for (const int length : {1, 17})
                    regions.push_back(
                        {x, y, std::min(length, width - x), std::min(length + 3, height - y)});
        if (height > 1000)
            regions.push_back({100, 450, 300, 250}); // across several bands, strips and chunks
        for (const PictureRect r : regions) {
            const auto part = os.pictures.LoadRegion(dir + name, r);
            ASSERT_TRUE(part) << file << " " << r.X << "," << r.Y << " " << r.Width << "x"
                              << r.Height;
            EXPECT_EQ(PartDifference(*part, *whole, r), "")
                << file << " " << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
        }
        EXPECT_FALSE(os.pictures.LoadRegion(dir + name, {0, 0, width + 1, 1})) << file;
        EXPECT_FALSE(os.pictures.LoadRegion(dir + name, {0, height, 1, 1})) << file;
    }
}

TEST_F(PictureFormats, CutOffFilesGiveNothing) {
    const char* const files[] = {"png24.png", "png-interlaced.png", "bands.png",
                                 "bands.gif", "gif-interlaced.gif", "tiff-lzw.tiff"};
    for (const char* file : files) {
        const std::string bytes = TestPicture(file);
        const std::wstring name = L"cut-" + Wide(file);
        EXPECT_FALSE(LoadBytes(name, Truncated(bytes, bytes.size() / 2))) << file;
        EXPECT_FALSE(os.pictures.LoadRegion(dir + name, {0, 0, 1, 1})) << file;
    }
    EXPECT_FALSE(LoadBytes(L"signature.png", "\x89PNG\r\n\x1A\n")) << "a signature alone";
    EXPECT_FALSE(LoadBytes(L"signature.gif", "GIF89a")) << "a signature alone";
    EXPECT_FALSE(LoadBytes(L"signature.tif", std::string("II*\0", 4))) << "a signature alone";
}

std::uint32_t Little32(const std::string& b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 4; i-- > 0;)
        v = v << 8 | static_cast<std::uint8_t>(b.at(at + i));
    return v;
}

// The offset of the last strip of a little-endian TIFF whose strip offsets are 32-bit values.
std::size_t LastStrip(const std::string& tiff) {
    const std::size_t ifd = Little32(tiff, 4);
    const std::size_t entries =
        static_cast<std::uint8_t>(tiff.at(ifd)) |
        static_cast<std::size_t>(static_cast<std::uint8_t>(tiff.at(ifd + 1))) << 8;
    for (std::size_t i = 0; i < entries; ++i) {
        const std::size_t entry = ifd + 2 + 12 * i;
        if (static_cast<std::uint8_t>(tiff.at(entry)) == 0x11 && tiff.at(entry + 1) == 1) { // 273
            const std::uint32_t count = Little32(tiff, entry + 4);
            return Little32(tiff, Little32(tiff, entry + 8) + 4 * (count - 1));
        }
    }
    return 0;
}

// The decoders stop below a part where they can; data damaged below it still gives nothing
// for the part, as for the whole picture.
TEST_F(PictureFormats, DamageBelowAPartGivesNothingForThePartEither) {
    std::string png = TestPicture("bands.png");
    const std::size_t end = png.rfind("IEND");
    ASSERT_NE(end, std::string::npos);
    png[end - 9] = static_cast<char>(png[end - 9] ^ 0x55); // the last data byte before its checksum
    std::string tiff = TestPicture("bands-zip.tif");
    const std::size_t strip = LastStrip(tiff);
    ASSERT_GT(strip, 0u);
    tiff[strip] = 0; // no zlib stream begins so
    tiff[strip + 1] = 0;
    for (const auto& [name, bytes] :
         {std::pair{L"damaged.png", png}, std::pair{L"damaged.tif", tiff}}) {
        EXPECT_FALSE(LoadBytes(name, bytes)) << "whole";
        EXPECT_FALSE(os.pictures.LoadRegion(dir + name, {0, 0, 1, 1})) << "the first pixel";
        EXPECT_FALSE(os.pictures.LoadRegion(dir + name, {100, 0, 300, 100})) << "the first band";
    }
    EXPECT_TRUE(ShowsBands(LoadBytes(L"whole.tif", TestPicture("bands-zip.tif")), 0));
}

} // namespace
} // namespace varonel::testing
