// Photos stored turned, as cameras store them, open upright on the platform: their size, their
// pixels whole and in parts, shrunk for a preview and in bands for the bitmap file, all as the
// stored pixels turned by the tested transform.
#include "contract/PlatformFixture.h"
#include "pictures/ExifOrientation.h"
#include "pictures/Orientation.h"
#include "pictures/TestPictures.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class OrientationContract : public PictureTest {};

TEST_F(OrientationContract, TurnedPhotosOpenUprightWholeAndInParts) {
    const PictureSize uprightSize{48, 32};
    // Block 1 alone, the lower row of blocks, and parts that cut blocks and end at the edges.
    const PictureRect parts[] = {
        {16, 0, 16, 16}, {0, 16, 48, 16}, {5, 3, 30, 20}, {47, 31, 1, 1}, {0, 0, 48, 32}};
    for (int n = 1; n <= 8; ++n) {
        const std::string what = "orientation " + std::to_string(n);
        const std::string stored =
            TestPicture(n == 1 ? "baseline.jpg" : "turned-" + std::to_string(n) + ".jpg");
        const std::string bytes =
            WithExifOrientation(stored, static_cast<std::uint16_t>(n), n % 2 == 0);
        const Orientation o = jpeg::ReadOrientation(bytes);
        ASSERT_EQ(static_cast<int>(o), n) << what;
        const std::wstring name = L"photo" + std::to_wstring(n) + L".jpg";
        fixture->PutBytes(name, bytes);
        fixture->PutBytes(L"untagged.jpg", stored);

        auto picture = os.pictures.Open(dir + name);
        ASSERT_TRUE(picture) << what;
        EXPECT_EQ(picture->Size(), uprightSize) << what;
        const auto upright = picture->Read();
        ASSERT_TRUE(ShowsBlocks(upright, BlockColours, 10)) << what;
        // Exactly the stored pixels, turned.
        auto asStored = os.pictures.Load(dir + L"untagged.jpg");
        ASSERT_TRUE(asStored) << what;
        const auto turned = TurnUpright(std::move(*asStored), o);
        ASSERT_TRUE(turned) << what;
        EXPECT_EQ(PartDifference(*upright, *turned, {0, 0, 48, 32}), "") << what;

        for (const PictureRect r : parts) {
            const std::string where = what + " at " + std::to_string(r.X) + "," +
                                      std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
                                      std::to_string(r.Height);
            const auto part = picture->Read(r);
            ASSERT_TRUE(part) << where;
            EXPECT_EQ(PartDifference(*part, *upright, r), "") << where;
            // Into a larger picture's top left corner, the rest of it as it was.
            auto target = Image::AllocateBlack(60, 40);
            ASSERT_TRUE(target && picture->ReadInto(r, *target)) << where;
            const std::size_t used = 3 * static_cast<std::size_t>(r.Width);
            for (int y = 0; y < 40; ++y) {
                const std::uint8_t* row = target->Row(y);
                if (y < r.Height) {
                    ASSERT_EQ(std::memcmp(row, part->Row(y), used), 0) << where << " row " << y;
                }
                const std::size_t from = y < r.Height ? used : 0;
                ASSERT_TRUE(
                    std::all_of(row + from, row + 180, [](std::uint8_t b) { return b == 0; }))
                    << where << " row " << y;
            }
        }
        // Halved for a box of half the upright size, each block 8 pixels a side.
        EXPECT_TRUE(ShowsBlocks(picture->ReadCovering({24, 16}), BlockColours, 12, 8)) << what;
    }
}

} // namespace
} // namespace varonel::testing
