// What the system's codecs (WIC) make of the picture forms Windows opens, beyond the common ones
// the contract tests check on both platforms.
#include "platform/win32/Win32Pictures.h"

#include "contract/PlatformFixture.h"
#include "pictures/TestPictures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <thread>
#include <windows.h>

namespace varonel::testing {
namespace {

class Win32Pictures : public PictureTest {};

TEST_F(Win32Pictures, BmpFormsWindowsOpensLoadWithTheirColours) {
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
        // Another format the system knows, under a JPEG name.
        {"png-named.jpg", BlockColours, 0},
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
TEST_F(Win32Pictures, FourthByteOfA32BitBmpIsNoAlpha) {
    fixture->PutBytes(L"bmp32.bmp", TestPicture("bmp32.bmp")); // its first block at half alpha
    auto picture = os.pictures.Open(dir + L"bmp32.bmp");
    ASSERT_TRUE(picture);
    picture->SetBackground({58, 110, 165});
    EXPECT_TRUE(ShowsBlocks(picture->Read(), BlockColours, 0));
}

TEST_F(Win32Pictures, PalettePictureConvertedInBandsKeepsItsRowsInOrder) {
    EXPECT_TRUE(ShowsBands(LoadBytes(L"bands.bmp", TestPicture("bands.bmp")), 0));
}

TEST_F(Win32Pictures, CutOffCompressedBmpGivesNothing) {
    const std::string rle8 = TestPicture("bmp8-rle.bmp");
    EXPECT_FALSE(LoadBytes(L"cut.bmp", Truncated(rle8, rle8.size() - 100)));
    EXPECT_FALSE(LoadBytes(L"cut4.bmp", Truncated(Rle4Blocks(), 120)));
}

TEST_F(Win32Pictures, SavedBmpIsAcceptedByTheSystemBitmapLoader) {
    // The desktop reads wallpaper bitmaps with the system's own loader.
    ASSERT_TRUE(os.pictures.SaveBmp(dir + L"Varonel.Bmp", Image::Filled(33, 17, {1, 2, 3})));
    const HANDLE loaded = ::LoadImageW(nullptr, (dir + L"Varonel.Bmp").c_str(), IMAGE_BITMAP, 0, 0,
                                       LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    ASSERT_NE(loaded, nullptr);
    DIBSECTION dib{};
    EXPECT_EQ(::GetObjectW(loaded, sizeof dib, &dib), static_cast<int>(sizeof dib));
    EXPECT_EQ(dib.dsBmih.biWidth, 33);
    EXPECT_EQ(dib.dsBmih.biHeight, 17);
    EXPECT_EQ(dib.dsBmih.biBitCount, 24);
    EXPECT_EQ(dib.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
    const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
    ASSERT_NE(bits, nullptr);
    EXPECT_EQ(bits[0], 3); // blue first
    EXPECT_EQ(bits[2], 1);
    ::DeleteObject(loaded);
}

TEST_F(Win32Pictures, SaveIntoAMissingFolderFailsAndMakesNothing) {
    EXPECT_FALSE(os.pictures.SaveBmp(dir + L"none\\Varonel.Bmp", Image::Filled(2, 2, {})));
    EXPECT_EQ(fixture->EntryCount(), 0u);
}

TEST_F(Win32Pictures, WithoutTheCodecsFactoryLoadsGiveNothingAndSavingStillWorks) {
    // JPEG is decoded by the program itself; a format only the system's codecs know needs the
    // factory.
    fixture->PutBytes(L"a.png", TestPicture("png-named.jpg"));
    fixture->PutBytes(L"b.jpg", TestPicture("baseline.jpg"));
    const std::wstring picture = dir + L"a.png";
    ASSERT_TRUE(os.pictures.Open(picture)) << "loads where COM is started";
    bool jpegLoaded = false;
    bool loaded = true;
    bool opened = true;
    bool saved = false;
    // A thread whose COM is multithreaded cannot join OLE, so it cannot make the factory.
    std::thread([&] {
        const HRESULT multithreaded = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        win32::ComApartment com;
        win32::Win32Pictures pictures{com};
        EXPECT_FALSE(com.Join());
        loaded = pictures.Load(picture).has_value();
        opened = pictures.Open(picture).has_value();
        saved = pictures.SaveBmp(dir + L"Varonel.Bmp", Image::Filled(2, 2, {}));
        jpegLoaded = pictures.Load(dir + L"b.jpg").has_value();
        if (SUCCEEDED(multithreaded))
            ::CoUninitialize();
    }).join();
    EXPECT_FALSE(loaded);
    EXPECT_FALSE(opened);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(jpegLoaded);
}

TEST_F(Win32Pictures, PictureHeldOpenForReadingByAnotherProgramStillLoads) {
    fixture->PutBytes(L"held.jpg", TestPicture("baseline.jpg"));
    fixture->Lock(L"held.jpg");
    EXPECT_TRUE(ShowsBlocks(os.pictures.Load(dir + L"held.jpg"), BlockColours, 10));
}

} // namespace
} // namespace varonel::testing
