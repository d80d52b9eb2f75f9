// Photos stored turned, as cameras store them, stand upright once the platform's decoder has
// loaded them as stored and their orientation tag has been applied, whole and in parts.
#include "contract/PlatformFixture.h"
#include "pictures/TestPictures.h"
#include "platform/ExifOrientation.h"
#include "platform/Orientation.h"

#include <gtest/gtest.h>

namespace varonel::testing {
namespace {

class OrientationContract : public PictureTest {};

TEST_F(OrientationContract, TurnedPhotosStandUprightWholeAndInParts) {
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
        const std::wstring path = dir + name;

        const auto size = os.pictures.Measure(path);
        ASSERT_TRUE(size) << what;
        const PictureSize shown = UprightSize(*size, o);
        EXPECT_TRUE(shown.Width == uprightSize.Width && shown.Height == uprightSize.Height)
            << what << ": " << shown.Width << "x" << shown.Height;
        auto loaded = os.pictures.Load(path);
        ASSERT_TRUE(loaded) << what;
        const auto upright = TurnUpright(std::move(*loaded), o);
        ASSERT_TRUE(ShowsBlocks(upright, BlockColours, 10)) << what;

        for (const PictureRect r : parts) {
            const std::string where = what + " at " + std::to_string(r.X) + "," +
                                      std::to_string(r.Y) + " " + std::to_string(r.Width) + "x" +
                                      std::to_string(r.Height);
            auto part = os.pictures.LoadRegion(path, StoredRegion(r, uprightSize, o));
            ASSERT_TRUE(part) << where;
            const auto turned = TurnUpright(std::move(*part), o);
            ASSERT_TRUE(turned) << where;
            EXPECT_EQ(PartDifference(*turned, *upright, r), "") << where;
        }
    }
}

} // namespace
} // namespace varonel::testing
