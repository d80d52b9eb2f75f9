// What only the Win32 pictures have: the system's bitmap loader reads the saved bitmap, and files
// other programs hold open or change.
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

TEST_F(Win32Pictures, PictureHeldOpenForReadingByAnotherProgramStillLoads) {
    fixture->PutBytes(L"held.jpg", TestPicture("baseline.jpg"));
    fixture->Lock(L"held.jpg");
    EXPECT_TRUE(ShowsBlocks(os.pictures.Load(dir + L"held.jpg"), BlockColours, 10));
}

} // namespace
} // namespace varonel::testing
