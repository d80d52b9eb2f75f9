// Loading pictures and writing the composed bitmap, checked against the platform's pictures:
// libjpeg-turbo for JPEG on both, and for the rest the system's codecs under Wine and the BMP
// reader natively.
#include "contract/PlatformFixture.h"
#include "pictures/BmpFile.h"
#include "pictures/TestPictures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <utility>
#include <vector>

namespace varonel::testing {
namespace {

// 5 pixels a row, so that each row carries one byte of padding.
Image Sample() {
    Image image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            image.SetPixel(x, y,
                           {static_cast<std::uint8_t>(40 * x), static_cast<std::uint8_t>(80 * y),
                            static_cast<std::uint8_t>(200 - 10 * (x + y))});
    image.ClearPadding();
    return image;
}

class PicturesContract : public PictureTest {};

TEST_F(PicturesContract, SavedBmpIsBottomUp24BitUncompressedAndReplacesTheOldFile) {
    fixture->PutBytes(L"Varonel.Bmp", "old");
    const Image image = Sample();
    ASSERT_TRUE(os.pictures.SaveBmp(dir + L"Varonel.Bmp", image));

    const std::string file = fixture->GetBytes(L"Varonel.Bmp").value_or("");
    ASSERT_EQ(file.size(), 54u + 3 * 16);
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(Get32(file, 2), file.size());
    EXPECT_EQ(Get32(file, 10), 54u) << "pixels right after the headers";
    EXPECT_EQ(Get32(file, 14), 40u) << "BITMAPINFOHEADER";
    EXPECT_EQ(Get32(file, 18), 5u);
    EXPECT_EQ(Get32(file, 22), 3u) << "a positive height: bottom-up";
    EXPECT_EQ(Get16(file, 26), 1u);
    EXPECT_EQ(Get16(file, 28), 24u);
    EXPECT_EQ(Get32(file, 30), 0u) << "BI_RGB";
    EXPECT_EQ(Get32(file, 34), 3u * 16);
    for (int row = 0; row < 3; ++row) // the file's first row is the picture's last
        EXPECT_EQ(file.substr(54 + 16 * static_cast<std::size_t>(row), 16),
                  std::string(reinterpret_cast<const char*>(image.Row(2 - row)), 16));
    EXPECT_EQ(fixture->EntryCount(), 1u) << "nothing is left beside the bitmap";

    const auto loaded = os.pictures.Load(dir + L"Varonel.Bmp");
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->Width(), 5);
    ASSERT_EQ(loaded->Height(), 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(loaded->Pixel(x, y), image.Pixel(x, y)) << x << "," << y;
}

TEST_F(PicturesContract, BitmapRoundTripsUnderAJapaneseName) {
    fixture->PutFolder(L"壁紙");
    const std::wstring path = dir + L"壁紙\\表示.bmp"; // 表 ends in the byte 0x5C in code page 932
    ASSERT_TRUE(os.pictures.SaveBmp(path, Sample()));
    const auto loaded = os.pictures.Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Pixel(4, 2), Sample().Pixel(4, 2));
}

// Whatever stands where the new bitmap is first written, left there by an earlier run or held
// by another program, never stops a save and stays as it was.
TEST(PicturesContractSave, WhatStandsWhereTheNewBitmapGoesDoesNotStopTheSave) {
    const struct {
        const char* how;
        void (*arrange)(PlatformFixture&);
        std::optional<std::string> left; // what the blocking name still holds
    } cases[] = {
        {"a folder", [](PlatformFixture& f) { f.PutFolder(L"Varonel.Bmp.~new"); }, std::nullopt},
        {"a file held open by another program",
         [](PlatformFixture& f) {
             f.PutBytes(L"Varonel.Bmp.~new", "held");
             f.Lock(L"Varonel.Bmp.~new");
         },
         "held"},
    };
    for (const auto& c : cases) {
        const auto fixture = MakePlatformFixture();
        fixture->PutBytes(L"Varonel.Bmp", "old");
        c.arrange(*fixture);
        const std::size_t entries = fixture->EntryCount();
        Pictures& pictures = fixture->Services().pictures;
        const std::wstring path = fixture->Folder() + L"Varonel.Bmp";
        for (int save = 0; save < 2; ++save) {
            ASSERT_TRUE(pictures.SaveBmp(path, Sample())) << c.how << ", save " << save;
            const auto saved = pictures.Load(path);
            ASSERT_TRUE(saved) << c.how;
            EXPECT_EQ(saved->Pixel(4, 2), Sample().Pixel(4, 2)) << c.how;
        }
        EXPECT_EQ(fixture->EntryCount(), entries) << c.how << ": nothing else is left beside";
        EXPECT_EQ(fixture->GetBytes(L"Varonel.Bmp.~new"), c.left) << c.how;
    }
}

TEST(PicturesContractSave, FailedSaveLeavesTheOldFileByteForByteAndNothingBeside) {
    const std::string old("BM old bitmap\r\n\x00\xFF", 17);
    const struct {
        const char* how;
        void (*arrange)(PlatformFixture&);
    } cases[] = {
        {"read-only", [](PlatformFixture& f) { f.SetReadOnly(L"Varonel.Bmp"); }},
        {"held open by another program", [](PlatformFixture& f) { f.Lock(L"Varonel.Bmp"); }},
    };
    for (const auto& c : cases) {
        const auto fixture = MakePlatformFixture();
        fixture->PutBytes(L"Varonel.Bmp", old);
        fixture->PutBytes(L"picture.bmp", TestPicture("bmp24.bmp"));
        c.arrange(*fixture);
        Pictures& pictures = fixture->Services().pictures;
        const std::wstring bitmap = fixture->Folder() + L"Varonel.Bmp";
        EXPECT_FALSE(pictures.SaveBmp(bitmap, Sample())) << c.how;
        // And written band by band as the picture decodes.
        auto picture = pictures.Open(fixture->Folder() + L"picture.bmp");
        ASSERT_TRUE(picture) << c.how;
        EXPECT_FALSE(pictures.SaveBmp(bitmap, *picture, {0, 0, 48, 32})) << c.how;
        // And put together piece by piece.
        const std::vector<std::uint8_t> zeros(bmp::FileSize({5, 3}));
        EXPECT_FALSE(pictures.SaveBmp(bitmap, {5, 3}, [&](const bmp::PlacedSink& sink) {
            return sink(bmp::HeaderBytes, zeros.data(), zeros.size() - bmp::HeaderBytes);
        })) << c.how;
        EXPECT_EQ(fixture->GetBytes(L"Varonel.Bmp"), old) << c.how;
        EXPECT_EQ(fixture->EntryCount(), 2u) << c.how << ": no temporary file is left";
    }
}

TEST_F(PicturesContract, JpegAndBmpFormsLoadWithTheirColours) {
    const std::string bmp24 = TestPicture("bmp24.bmp");
    const struct {
        const wchar_t* name;
        std::string bytes;
        const Blocks& colours;
        int tolerance;
    } cases[] = {
        {L"baseline.jpg", TestPicture("baseline.jpg"), BlockColours, 10},
        {L"progressive.jpg", TestPicture("progressive.jpg"), BlockColours, 10},
        {L"grey.jpg", TestPicture("grey.jpg"), GreyBlocks, 6},
        {L"cmyk.jpg", TestPicture("cmyk.jpg"), BlockColours, 10},
        // Stored turned, as a camera held sideways stores it, and turned upright as its Exif
        // block says.
        {L"exif-rotated.jpg", WithExifRotation(TestPicture("turned-6.jpg")), BlockColours, 10},
        {L"bmp24.bmp", bmp24, BlockColours, 0},
        {L"top-down.bmp", TopDown(bmp24), BlockColours, 0},
        {L"bmp32.bmp", As32Bit(bmp24), BlockColours, 0},
        // By content, whatever the name says.
        {L"jpeg-named.bmp", TestPicture("baseline.jpg"), BlockColours, 10},
        {L"bmp-named.jpg", bmp24, BlockColours, 0},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ShowsBlocks(LoadBytes(c.name, c.bytes), c.colours, c.tolerance))
            << ::testing::PrintToString(std::wstring(c.name));
}

TEST_F(PicturesContract, JpegWrittenAnewBetweenTwoOpeningsIsReadAnew) {
    // The viewer opens what the preview opened a moment before; the file may have changed.
    fixture->PutBytes(L"photo.jpg", TestPicture("baseline.jpg"));
    ASSERT_EQ(os.pictures.Open(dir + L"photo.jpg").value().Size(), (PictureSize{48, 32}));
    fixture->PutBytes(L"photo.jpg", TestPicture("odd.jpg"));
    ASSERT_EQ(os.pictures.Open(dir + L"photo.jpg").value().Size(), (PictureSize{13, 7}));
}

TEST_F(PicturesContract, TallPicturesKeepTheirRowsInOrder) {
    EXPECT_TRUE(ShowsBands(LoadBytes(L"bands.jpg", TestPicture("bands.jpg")), 10));
    EXPECT_TRUE(ShowsBands(LoadBytes(L"bands-cmyk.jpg", TestPicture("bands-cmyk.jpg")), 10));
}

TEST_F(PicturesContract, DecodedRowsArePaddedWithZeros) {
    const auto odd = LoadBytes(L"odd.jpg", TestPicture("odd.jpg")); // 13 pixels: 1 byte padding
    ASSERT_TRUE(odd);
    ASSERT_EQ(odd->Stride(), 40u);
    EXPECT_LE(std::abs(odd->Pixel(6, 3).R - 200), 6);
    ASSERT_TRUE(os.pictures.SaveBmp(dir + L"Varonel.Bmp", *odd));
    const std::string file = fixture->GetBytes(L"Varonel.Bmp").value_or("");
    ASSERT_EQ(file.size(), 54u + 7 * 40);
    for (std::size_t row = 0; row < 7; ++row)
        EXPECT_EQ(file[54 + 40 * row + 39], '\0') << "row " << row;
}

// One row of black pixels as a bottom-up 24-bit BMP.
std::string OneRowBmp(int width) {
    Image row(width, 1);
    std::memset(row.Row(0), 0, row.Stride());
    const auto header = bmp::Header(row);
    return std::string(header.begin(), header.end()) +
           std::string(reinterpret_cast<const char*>(row.Row(0)), row.Stride());
}

TEST_F(PicturesContract, PictureWiderThanAnyWallpaperGivesNothing) {
    const auto widest = LoadBytes(L"widest.bmp", OneRowBmp(static_cast<int>(Image::MaxSide)));
    ASSERT_TRUE(widest);
    EXPECT_EQ(widest->Width(), static_cast<int>(Image::MaxSide));
    EXPECT_FALSE(LoadBytes(L"wider.bmp", OneRowBmp(static_cast<int>(Image::MaxSide) + 1)));
}

TEST_F(PicturesContract, CutOffDamagedAndForeignFilesGiveNothing) {
    const std::string baseline = TestPicture("baseline.jpg");
    const std::string progressive = TestPicture("progressive.jpg");
    const std::string bands = TestPicture("bands.jpg");
    const std::string bmp24 = TestPicture("bmp24.bmp");
    std::mt19937 random(7);
    std::string noise(3000, '\0');
    for (auto& byte : noise)
        byte = static_cast<char>(random());
    const struct {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"cut-in-headers.jpg", Truncated(baseline, baseline.size() / 2)},
        {L"cut-in-scan.jpg", Truncated(bands, bands.size() / 2)},
        {L"cut-before-end-marker.jpg", Truncated(baseline, baseline.size() - 2)},
        // A progressive decoder could show the first scans alone as a blurred picture.
        {L"cut-after-first-scan.jpg", Truncated(progressive, MarkerOffset(progressive, 0xDA, 2))},
        {L"zero-height.jpg", WithZeroHeight(baseline)},
        {L"cut-rows.bmp", Truncated(bmp24, bmp24.size() - 10)},
        {L"cut-headers.bmp", Truncated(bmp24, 30)},
        {L"noise.jpg", noise},
        {L"empty.jpg", ""},
        {L"text.bmp", "This is a text file, not a picture.\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(LoadBytes(c.name, c.bytes)) << ::testing::PrintToString(std::wstring(c.name));

    fixture->PutFolder(L"folder.jpg");
    EXPECT_FALSE(os.pictures.Load(dir + L"folder.jpg"));
    EXPECT_FALSE(os.pictures.Load(dir + L"missing.jpg"));
}

// The least data a real encoder writes for a picture is still enough: flat colour, which costs
// a progressive DC scan exactly one bit a block.
TEST_F(PicturesContract, FlatPicturesWithTheLeastDataLoad) {
    const struct {
        const char* file;
        int width;
        int height;
        Rgb colour;
    } cases[] = {
        {"flat420-progressive.jpg", 1001, 999, {90, 120, 150}},
        {"flat422-progressive.jpg", 999, 1001, {90, 120, 150}},
        {"flat-grey-progressive.jpg", 1001, 999, {128, 128, 128}},
        {"flat420.jpg", 1001, 999, {90, 120, 150}},
    };
    for (const auto& c : cases) {
        const std::wstring name(c.file, c.file + std::strlen(c.file));
        const auto image = LoadBytes(name, TestPicture(c.file));
        ASSERT_TRUE(image) << c.file;
        ASSERT_EQ(image->Width(), c.width) << c.file;
        ASSERT_EQ(image->Height(), c.height) << c.file;
        for (const auto& [x, y] : {std::pair{0, 0}, {c.width - 1, c.height - 1}}) {
            const Rgb got = image->Pixel(x, y);
            EXPECT_LE(std::abs(got.R - c.colour.R) + std::abs(got.G - c.colour.G) +
                          std::abs(got.B - c.colour.B),
                      6)
                << c.file << " at " << x << "," << y;
        }
    }
    const auto handMade = LoadBytes(L"dc-only.jpg", DcOnlyProgressive(75, 53));
    ASSERT_TRUE(handMade) << "a progressive file of DC scans alone";
    EXPECT_EQ(handMade->Pixel(74, 52), (Rgb{128, 128, 128}));
}

// A few hundred bytes whose headers claim a huge picture: beyond the size any platform loads,
// or within it but with far less data than so many blocks need. Each is refused before any
// decoder is handed it, whichever way the picture is asked for.
TEST_F(PicturesContract, SmallFileClaimingAHugePictureGivesNothingOnEveryPath) {
    const std::string baseline = TestPicture("baseline.jpg");
    const std::string progressive = TestPicture("progressive.jpg");
    const struct {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"65500x65500.jpg", WithFrameSize(baseline, 65500, 65500)},
        {L"40000x40000.jpg", WithFrameSize(baseline, 40000, 40000)},
        {L"26000x26000.jpg", WithFrameSize(baseline, 26000, 26000)},
        {L"8000x8000.jpg", WithFrameSize(baseline, 8000, 8000)},
        {L"progressive-26000x26000.jpg", WithFrameSize(progressive, 26000, 26000)},
        {L"progressive-65500x65500.jpg", WithFrameSize(progressive, 65500, 65500)},
        {L"too-short-dc-only.jpg", Truncated(DcOnlyProgressive(8000, 8000), 50000) + "\xFF\xD9"},
        {L"65535x10922-1bit-no-rows.bmp", BmpHeadersOnly(65535, 10922, 1)},
        {L"40000x40000-24bit-no-rows.bmp", BmpHeadersOnly(40000, 40000, 24)},
    };
    for (const auto& c : cases) {
        const std::string name = ::testing::PrintToString(std::wstring(c.name));
        fixture->PutBytes(c.name, c.bytes);
        EXPECT_FALSE(os.pictures.Measure(dir + c.name)) << name;
        EXPECT_FALSE(os.pictures.Load(dir + c.name)) << name;
        EXPECT_FALSE(os.pictures.LoadRegion(dir + c.name, {0, 0, 1, 1})) << name;
    }
}

// A part is the same pixels as that part of the whole picture, whatever block boundaries its
// edges fall on or next to, and whatever the file's colour sampling and form.
TEST_F(PicturesContract, PartOfAPictureIsThatPartOfTheWholePicture) {
    const std::string bmp24 = TestPicture("bmp24.bmp");
    const struct {
        const wchar_t* name;
        std::string bytes;
    } pictures[] = {
        {L"noise420.jpg", TestPicture("noise420.jpg")},
        {L"noise422.jpg", TestPicture("noise422.jpg")},
        {L"noise420-progressive.jpg", TestPicture("noise420-progressive.jpg")},
        {L"noise420-two-scans.jpg", TestPicture("noise420-two-scans.jpg")},
        {L"noise-cmyk.jpg", TestPicture("noise-cmyk.jpg")},
        {L"baseline.jpg", TestPicture("baseline.jpg")},
        {L"grey.jpg", TestPicture("grey.jpg")},
        {L"bands.jpg", TestPicture("bands.jpg")},
        {L"bmp24.bmp", bmp24},
        {L"top-down.bmp", TopDown(bmp24)},
        {L"bmp32.bmp", As32Bit(bmp24)},
    };
    // Starts and ends before, on and after the 8- and 16-pixel block edges, and at the sides.
    const int starts[] = {0, 1, 7, 8, 9, 15, 16, 17, 31};
    const int lengths[] = {1, 2, 6, 16, 17};
    for (const auto& p : pictures) {
        const std::string name = ::testing::PrintToString(std::wstring(p.name));
        fixture->PutBytes(p.name, p.bytes);
        const auto whole = os.pictures.Load(dir + p.name);
        ASSERT_TRUE(whole) << name;
        const auto size = os.pictures.Measure(dir + p.name);
        ASSERT_TRUE(size) << name;
        ASSERT_EQ(size->Width, whole->Width()) << name;
        ASSERT_EQ(size->Height, whole->Height()) << name;
        std::vector<PictureRect> regions{{0, 0, size->Width, size->Height},
                                         {size->Width - 1, size->Height - 1, 1, 1}};
        for (const int x : starts)
            for (const int y : starts)
                for (const int length : lengths)
                    regions.push_back({x, y, std::min(length, size->Width - x),
                                       std::min(length + 3, size->Height - y)});
        for (const PictureRect r : regions) {
            const auto part = os.pictures.LoadRegion(dir + p.name, r);
            ASSERT_TRUE(part) << name << " " << r.X << "," << r.Y << " " << r.Width << "x"
                              << r.Height;
            EXPECT_EQ(PartDifference(*part, *whole, r), "")
                << name << " " << r.X << "," << r.Y << " " << r.Width << "x" << r.Height;
        }
    }
}

// Both builds decode JPEG with libjpeg-turbo, natively the system's library and in the exe a
// static build of the same version: every form must come out as exactly the pixels that djpeg,
// that library's own program, made of it, whole and in parts, on either build.
TEST_F(PicturesContract, JpegFormsDecodeToExactlyTheReferencePixels) {
    // The noise pictures are 75 x 53, the others 48 x 32 but for the last two. The CMYK ones
    // carry Adobe's marker (stored inverted), as YCCK or, the "untransformed" one, as CMYK.
    const char* const forms[] = {
        "baseline.jpg",    // 4:2:0
        "progressive.jpg", // 4:4:4
        "noise420.jpg",
        "noise422.jpg",
        "noise444.jpg",
        "noise440.jpg",
        "noise411.jpg",
        "noise420-progressive.jpg",
        "noise-grey.jpg",
        "noise-cmyk.jpg",
        "noise-cmyk-untransformed.jpg",
        "noise420-restart-rows.jpg",   // a restart marker after each row of blocks
        "noise422-restart-blocks.jpg", // one every third block
        "noise420-arithmetic.jpg",
        "noise-cmyk-arithmetic-progressive.jpg",
        "pixel.jpg", // 1 x 1, 4:2:0
        "thin.jpg",  // 3 x 41, 4:2:0
    };
    for (const char* form : forms) {
        const std::wstring name(form, form + std::strlen(form));
        const auto reference = ReadPnm(TestPicture(std::string(form) + ".pnm"));
        ASSERT_TRUE(reference) << form;
        const int width = reference->Width();
        const int height = reference->Height();
        const auto whole = LoadBytes(name, TestPicture(form));
        ASSERT_TRUE(whole) << form;
        EXPECT_EQ(PartDifference(*whole, *reference, {0, 0, width, height}), "") << form;
        // A part starting inside a block, and the last pixel.
        const int x = std::min(9, width - 1);
        const int y = std::min(17, height - 1);
        for (const PictureRect r :
             {PictureRect{x, y, std::min(17, width - x), std::min(19, height - y)},
              PictureRect{width - 1, height - 1, 1, 1}}) {
            const auto part = os.pictures.LoadRegion(dir + name, r);
            ASSERT_TRUE(part) << form << " " << r.X << "," << r.Y;
            EXPECT_EQ(PartDifference(*part, *reference, r), "") << form << " " << r.X << "," << r.Y;
        }
    }
}

// The preview's picture: decoded at the smallest of the decoder's reductions whose sides still
// cover the box, exactly as djpeg reduces the same file; at its own size when no reduction
// covers the box or the format has none.
TEST_F(PicturesContract, PictureForABoxIsTheSmallestReductionCoveringItAsDjpegMakesIt) {
    const char* const forms[] = {"noise420.jpg",   "noise422.jpg",   "noise420-progressive.jpg",
                                 "noise-grey.jpg", "noise-cmyk.jpg", "thin.jpg"};
    for (const char* form : forms) {
        const std::wstring name(form, form + std::strlen(form));
        fixture->PutBytes(name, TestPicture(form));
        auto picture = os.pictures.Open(dir + name);
        ASSERT_TRUE(picture) << form;
        for (const int n : {2, 4, 8}) {
            const std::string what = std::string(form) + " at 1/" + std::to_string(n);
            const auto reference =
                ReadPnm(TestPicture(std::string(form) + "-1-" + std::to_string(n) + ".pnm"));
            ASSERT_TRUE(reference) << what;
            const auto shown = picture->ReadCovering(reference->Size());
            ASSERT_TRUE(shown) << what;
            EXPECT_EQ(
                PartDifference(*shown, *reference, {0, 0, reference->Width(), reference->Height()}),
                "")
                << what;
        }
        const PictureSize own = picture->Size();
        for (const PictureSize box :
             {PictureSize{(own.Width + 1) / 2 + 1, 1}, PictureSize{1, own.Height}, own,
              PictureSize{own.Width + 1, own.Height + 1}}) {
            const auto shown = picture->ReadCovering(box);
            ASSERT_TRUE(shown) << form;
            EXPECT_EQ(shown->Size(), own) << form << " for " << box.Width << "x" << box.Height;
        }
    }
    // The other formats reduce only pictures too large to decode whole at little cost (the
    // black-box runs of huge pictures show that): a small one is shown at its own size.
    for (const char* form :
         {"bmp24.bmp", "bmp8-rle.bmp", "png24.png", "gif-interlaced.gif", "tiff-lzw.tiff"}) {
        const std::wstring name(form, form + std::strlen(form));
        fixture->PutBytes(name, TestPicture(form));
        auto picture = os.pictures.Open(dir + name);
        ASSERT_TRUE(picture) << form;
        EXPECT_TRUE(ShowsBlocks(picture->ReadCovering({1, 1}), BlockColours, 0)) << form;
    }
}

// The bitmap file written band by band as the picture decodes is byte for byte the file of the
// whole decoded part written at once, whichever way the photo stands and whichever part.
TEST_F(PicturesContract, BitmapWrittenInBandsIsTheWholePictureWrittenAtOnce) {
    const std::string large = TestPicture("large.jpg"); // 1500 x 1000: several bands
    std::vector<std::pair<std::wstring, std::string>> files;
    for (int n = 1; n <= 8; ++n)
        files.emplace_back(L"large" + std::to_wstring(n) + L".jpg",
                           WithExifOrientation(large, static_cast<std::uint16_t>(n), n > 4));
    // A BMP file, read by the program's own reader on both builds.
    const auto decoded = LoadBytes(L"large1.jpg", files[0].second);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(os.pictures.SaveBmp(dir + L"large.bmp", *decoded));
    files.emplace_back(L"large.bmp", fixture->GetBytes(L"large.bmp").value_or(""));
    for (const auto& [name, bytes] : files) {
        const std::string what = ::testing::PrintToString(name);
        fixture->PutBytes(name, bytes);
        auto picture = os.pictures.Open(dir + name);
        ASSERT_TRUE(picture) << what;
        const PictureSize size = picture->Size();
        for (const PictureRect r : {PictureRect{0, 0, size.Width, size.Height},
                                    PictureRect{7, 13, size.Width - 20, size.Height - 30}}) {
            const std::string where = what + " " + std::to_string(r.X) + "," + std::to_string(r.Y);
            ASSERT_TRUE(os.pictures.SaveBmp(dir + L"bands.bmp", *picture, r)) << where;
            const auto part = picture->Read(r);
            ASSERT_TRUE(part) << where;
            ASSERT_TRUE(os.pictures.SaveBmp(dir + L"whole.bmp", *part)) << where;
            const std::string inBands = fixture->GetBytes(L"bands.bmp").value_or("");
            const std::string atOnce = fixture->GetBytes(L"whole.bmp").value_or("");
            ASSERT_EQ(inBands.size(), atOnce.size()) << where;
            const auto differ = std::mismatch(inBands.begin(), inBands.end(), atOnce.begin());
            EXPECT_TRUE(differ.first == inBands.end())
                << where << ": first difference at byte " << (differ.first - inBands.begin());
        }
    }
}

// A bitmap put together from pieces in any order, the last rows first and each row in two, is
// byte for byte the file of the same pixels written at once; one whose pieces stop half way
// leaves the previous file as it was and nothing beside it.
TEST_F(PicturesContract, BitmapPutTogetherPieceByPieceIsTheFileWrittenAtOnce) {
    const Image image = Sample(); // rows of 15 bytes and one of padding
    ASSERT_TRUE(os.pictures.SaveBmp(dir + L"whole.bmp", image));
    const std::string atOnce = fixture->GetBytes(L"whole.bmp").value_or("");
    const auto pieces = [&](int rows) {
        return [&image, rows](const bmp::PlacedSink& sink) {
            for (int y = 0; y < rows; ++y) {
                // Stored bottom-up: the picture's first row is the file's last.
                const std::uint64_t at =
                    bmp::HeaderBytes + image.Stride() * static_cast<std::uint64_t>(2 - y);
                if (!sink(at + 6, image.Row(y) + 6, image.Stride() - 6) ||
                    !sink(at, image.Row(y), 6))
                    return false;
            }
            return rows == image.Height();
        };
    };
    ASSERT_TRUE(os.pictures.SaveBmp(dir + L"pieces.bmp", image.Size(), pieces(3)));
    EXPECT_TRUE(fixture->GetBytes(L"pieces.bmp") == atOnce);

    const std::size_t entries = fixture->EntryCount();
    EXPECT_FALSE(os.pictures.SaveBmp(dir + L"pieces.bmp", image.Size(), pieces(2)));
    EXPECT_TRUE(fixture->GetBytes(L"pieces.bmp") == atOnce);
    EXPECT_EQ(fixture->EntryCount(), entries) << "nothing is left beside";
}

TEST_F(PicturesContract, PartOutsideThePictureOrOfAFileThatCannotBeLoadedGivesNothing) {
    const std::string baseline = TestPicture("baseline.jpg"); // 48 x 32
    const std::string bands = TestPicture("bands.jpg");
    const std::string bmp24 = TestPicture("bmp24.bmp");
    fixture->PutBytes(L"baseline.jpg", baseline);
    fixture->PutBytes(L"bmp24.bmp", bmp24);
    const PictureRect outside[] = {
        {0, 0, 0, 5},  {0, 0, 5, 0},   {-1, 0, 5, 5},  {0, -1, 5, 5}, {44, 0, 5, 5},
        {0, 28, 5, 5}, {0, 0, 49, 32}, {0, 0, 48, 33}, {48, 0, 1, 1},
    };
    for (const auto* name : {L"baseline.jpg", L"bmp24.bmp"})
        for (const PictureRect r : outside)
            EXPECT_FALSE(os.pictures.LoadRegion(dir + name, r))
                << ::testing::PrintToString(std::wstring(name)) << " " << r.X << "," << r.Y << " "
                << r.Width << "x" << r.Height;

    // A small part far from where the file is damaged still gives nothing: at the top and at
    // the bottom, as BMP rows are stored bottom-up.
    // Decoders refuse a second frame header once they reach it, after the first scan.
    const std::size_t frame = MarkerOffset(baseline, 0xC0, 1);
    ASSERT_NE(frame, std::string::npos);
    const std::string frameHeader =
        baseline.substr(frame, 2 + static_cast<std::size_t>(Get16Big(baseline, frame + 2)));
    const struct {
        const wchar_t* name;
        std::string bytes;
    } cases[] = {
        {L"cut-in-scan.jpg", Truncated(bands, bands.size() / 2)},
        {L"cut-before-end-marker.jpg", Truncated(baseline, baseline.size() - 2)},
        {L"two-frames.jpg", Truncated(baseline, baseline.size() - 2) + frameHeader + "\xFF\xD9"},
        // A Huffman table whose counts promise more codes than it holds.
        {L"bad-table-after-scan.jpg", Truncated(baseline, baseline.size() - 2) +
                                          std::string("\xFF\xC4\x00\x14\x00\x05", 6) +
                                          std::string(15, '\0') + "\x01\xFF\xD9"},
        {L"cut-rows.bmp", Truncated(bmp24, bmp24.size() - 10)},
        {L"noise.jpg", std::string(3000, 'Z')},
    };
    for (const auto& c : cases) {
        fixture->PutBytes(c.name, c.bytes);
        EXPECT_FALSE(os.pictures.LoadRegion(dir + c.name, {0, 0, 4, 4}))
            << ::testing::PrintToString(std::wstring(c.name));
        EXPECT_FALSE(os.pictures.LoadRegion(dir + c.name, {40, 28, 4, 4}))
            << ::testing::PrintToString(std::wstring(c.name));
    }
    EXPECT_FALSE(os.pictures.Load(dir + L"two-frames.jpg"));
    EXPECT_FALSE(os.pictures.Load(dir + L"bad-table-after-scan.jpg"));
    EXPECT_FALSE(os.pictures.LoadRegion(dir + L"missing.jpg", {0, 0, 1, 1}));
    EXPECT_FALSE(os.pictures.Measure(dir + L"missing.jpg"));
}

} // namespace
} // namespace varonel::testing
