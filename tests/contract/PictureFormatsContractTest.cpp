// PNG, GIF, TIFF and every BMP form, checked against the platform's pictures: the same decoders in
// both builds (libpng, giflib, libtiff and the program's own BMP reader, natively Debian's
// libraries and in Varonel.exe static builds of the same versions) must give the same pixels and
// the same transparency.
#include "contract/PlatformFixture.h"
#include "pictures/TestPictures.h"

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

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

// PNG's samples below 8 bits are packed several to a byte, and 16-bit samples are rounded to 8
// bits: each form gives exactly the pixels of the same picture stored in 8-bit samples, over a
// background, at every pixel.
TEST_F(PictureFormats, PackedAndWideSamplesGiveThePixelsOfTheirEightBitForm) {
    const struct {
        const char* file;
        const char* eightBits;
    } cases[] = {
        {"noise-grey1.png", "noise-grey8.png"},
        {"noise-grey2.png", "noise-grey8.png"},
        {"noise-grey4.png", "noise-grey8.png"},
        {"noise-grey1-interlaced.png", "noise-grey8.png"},
        {"noise-palette4.png", "noise-palette8.png"},
        {"noise-rgba16.png", "noise-rgba8.png"},
    };
    const auto decoded = [this](const char* file) -> std::optional<Image> {
        fixture->PutBytes(Wide(file), TestPicture(file));
        auto picture = os.pictures.Open(dir + Wide(file));
        if (!picture)
            return std::nullopt;
        picture->SetBackground({58, 110, 165});
        return picture->Read();
    };
    for (const auto& c : cases) {
        const auto image = decoded(c.file);
        const auto reference = decoded(c.eightBits);
        ASSERT_TRUE(image && reference) << c.file;
        ASSERT_EQ(image->Size(), reference->Size()) << c.file;
        EXPECT_EQ(PartDifference(*image, *reference, {0, 0, image->Width(), image->Height()}), "")
            << c.file;
    }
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
        {"png64-alpha.png", 0, 1, 1},
        // Stored with a separate alpha; a decoder may premultiply on the way and take it back.
        {"tiff-alpha.tif", 0, 1, 2},
        {"png8-transparent.png", -1, 2, 0},
        {"png24-transparent.png", -1, 2, 0},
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

// A preview of a picture too large to decode whole at little cost keeps every k-th pixel of
// every k-th row, whichever rows, strips or tiles the decoder passes by on the way, for k up to
// an eighth for the scaled types and as far as a preview's box allows.
TEST_F(PictureFormats, ReducedLargePictureKeepsEveryKthPixelOfTheWhole) {
    for (const char* file :
         {"huge.png", "huge-grey.png", "huge-strips1.tif", "huge-strips3.tif", "huge-tiles.tif"}) {
        const std::wstring name = Wide(file);
        fixture->PutBytes(name, TestPicture(file));
        auto picture = os.pictures.Open(dir + name);
        ASSERT_TRUE(picture) << file;
        const auto whole = picture->Read();
        ASSERT_TRUE(whole) << file;
        const auto reducedBy = [&whole](int k) {
            return PictureSize{(whole->Width() + k - 1) / k, (whole->Height() + k - 1) / k};
        };
        // The scaled types reduce no further than an eighth; a preview as far as its box allows.
        const auto covering = picture->ReadCovering(reducedBy(32));
        ASSERT_TRUE(covering) << file;
        EXPECT_EQ(covering->Size(), reducedBy(8)) << file;
        for (const int k : {2, 4, 8, 16, 32}) {
            const PictureSize reduced = reducedBy(k);
            const auto shown =
                k <= 8 ? picture->ReadCovering(reduced) : picture->ReadShrunk(reduced);
            ASSERT_TRUE(shown) << file << " 1/" << k;
            ASSERT_EQ(shown->Size(), reduced) << file << " 1/" << k;
            int wrong = 0;
            for (int y = 0; y < reduced.Height; ++y)
                for (int x = 0; x < reduced.Width; ++x)
                    wrong += shown->Pixel(x, y) == whole->Pixel(k * x, k * y) ? 0 : 1;
            EXPECT_EQ(wrong, 0) << file << " 1/" << k;
        }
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

// The bytes `hex` spells, two hex digits a byte.
std::string FromHex(std::string_view hex) {
    std::string bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return bytes;
}

// Small TIFFs the pictures fuzz target found (16-bit samples with horizontal differencing): the
// library's converter gave other pixels, or failed, or decoded, depending on where a read began
// and ended within a strip. A part reads the whole page's bands, so each
// gives the whole page's pixels or, where the whole page gives nothing, nothing.
TEST_F(PictureFormats, TiffsWhosePixelsDependedOnWhereAReadBeganAgreeWithTheWholePage) {
    const struct {
        const char* name;
        std::string_view hex;
    } cases[] = {
        {"a part that differed from the whole", // 13 x 7
         "49492a00c000000078daed90c109c24014445f8af84da403fb707e1f5a81f5640bd10652819e3c081e040f42"
         "84d5c5ecae89374f19c86378031fb2c3408c0cc0edd365bf7db93634e4510fa105d9e6016edb0728e394ffb6"
         "86b6bcdf752081ec7407b7e33d758dba57265f537795f7d9bd3e996ee09132bf2593fcd8ccacbbea7df4fe07"
         "db5fc12365876b32b9af79c8d6d095f7430beb1e64ab0b78a42a4ef97255df5067184016cee091b2ee9cccbc"
         "7f191f9986254b96fc2b4f4cada0b500110000010300010000000d0000000101030001000000070000000201"
         "030003000000920100000301030001000000080000000601cc4c0000008000cdcc4c00000000028fc2f50000"
         "000010371aa000000000100000004401040001000000080000004501040001000000b7000000100010001000"
         "85eb510000003d01030001000000020000003e01050002000000c80100003f01050006000000980100004201"
         "030001000000100000004301030001000000100000004401040001000000080000004501040001000000b700"
         "000010001000100085510000"},
        {"a part that failed where the whole decodes", // 13 x 7 RGBA
         "49492a00b000000078da8d01000040300c45bd4496e806dda3f61eed04cc930c020b304139f55089031207a4"
         "34e4bb0713d21409bdd8ef4b5f5162a4fdeb88d8e51389922b6cf9f31c8f44e1829efb06ffd8e08f6cf95f39"
         "efd389d133adf0cf157e52da592afb32000000000000000000000000508afd3fb97497fd0b00000000000000"
         "000000c35c7238c9a5b7a1db889eeb1b1ee40a5bbe96238a113de1050fb2f3ca60d8f2dfbd98fd0734cc9fae"
         "110000010300010000000d000000010103000100000007000000020103000400000082010000030103000100"
         "0000080000000601030001000000020000000a01030001000000010000001101040001000000080000001201"
         "030001000000010000001501030001000000040000001601030001000000070000001701040001000000a800"
         "00001c01030001000000010000002901030002000000000001003d01030001000000020000003e0105000200"
         "0000ba0100003f010500060000008a010000520103000100000002000000000000001000100010001000"},
        {"a part that decoded where the whole fails", // 13 x 53
         "49492a00ee000000803fdfe0082414aa1582800ad0880100000000000000b88c38011287c5a310a8d430aad5"
         "822ac55193770d090b3949a2e1594c665b2b92c9e592a83cbe6b3499c9255289c4a554aa8795632e47c4c9c7"
         "4595d123347a1d22174a95d32934883d4a0f5085d582b4a40416bb2b2abd665618c95ac560b3c1ec91cb3466"
         "d707b6da2dd6785dc6d4f52ad08013f8cb1de332bf465917f95e34320907e1a0f8a0ae331983c061316f1914"
         "10a920958e5dd32cd4673b99cde8339a183e7f4ba40ae9b53a185eab3f048146556ea996ce32aada4af6dbad"
         "cc2f7707dc6cb7307df857831ce2ece02000100000010300010000000d000000010103000100000035000000"
         "0201030003000000b401000003f7020001000000050000000601030001000000020000000a01030001000000"
         "0100000011010400010000000000000012010300010000000100000015010300010000000300000016010300"
         "01000000070000001701040001000000e50000001c0103000100000001000000290103000200000000000100"
         "3d01030001000000020000003e01050002000000ea0100003f01050006000000ba0100000000000010001000"
         "100085eb00c3f5a80000010301000000010000002901030002000000000001003d0103000100000002000000"
         "3e010500000000028fc20000000010371aa0000000000002cdcdcc4c0000008000cdcc4c000000028fc2f500"
         "0000001037a00000000002870a0000002000"},
    };
    for (const auto& c : cases) {
        const std::string bytes = FromHex(c.hex);
        const auto whole = LoadBytes(L"found.tif", bytes);
        const auto size = os.pictures.Measure(dir + L"found.tif");
        ASSERT_TRUE(size) << c.name;
        const int w = size->Width;
        const int h = size->Height;
        for (const PictureRect r : {PictureRect{0, 0, 1, 1}, PictureRect{w - 1, h - 1, 1, 1},
                                    PictureRect{w / 3, h / 2, (w + 1) / 2, (h + 2) / 3}}) {
            const auto part = os.pictures.LoadRegion(dir + L"found.tif", r);
            const std::string where = std::string(c.name) + ", " + std::to_string(r.X) + "," +
                                      std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
                                      std::to_string(r.Height);
            EXPECT_EQ(part.has_value(), whole.has_value()) << where;
            if (part && whole) {
                EXPECT_EQ(PartDifference(*part, *whole, r), "") << where;
            }
        }
    }
}

} // namespace
} // namespace varonel::testing
