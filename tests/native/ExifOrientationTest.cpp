// Reading the orientation tag from the segments before a JPEG's frame header.
#include "pictures/ExifOrientation.h"

#include "pictures/TestPictures.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace varonel::testing {
namespace {

// Read from a buffer of exactly the bytes' size, so that the sanitizer build catches any read
// beyond them (a std::string has room, and a terminator, after its last byte).
int Read(const std::string& bytes) {
    const auto exact = std::make_unique<char[]>(bytes.size());
    std::memcpy(exact.get(), bytes.data(), bytes.size());
    return static_cast<int>(jpeg::ReadOrientation({exact.get(), bytes.size()}));
}

std::string Segment(unsigned char marker, const std::string& payload) {
    const std::size_t length = payload.size() + 2;
    return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                       static_cast<char>(length)} +
           payload;
}

const std::string Soi = "\xFF\xD8";
const std::string Jfif = Segment(0xE0, std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14));
const std::string Frame = Segment(0xC0, std::string(15, '\x11'));
const std::string Rest = Segment(0xDB, std::string(65, '\x22')) + Frame +
                         Segment(0xDA, std::string(10, '\x33')) + "\x12\x34\xFF\xD9";

// A file whose segments before the tables and frame header are `segments`.
std::string File(const std::string& segments) {
    return Soi + Jfif + segments + Rest;
}

std::string Exif(bool bigEndian, const std::vector<std::vector<TiffEntry>>& directories,
                 std::uint32_t lastNext = 0) {
    return ExifSegment(TiffBytes(bigEndian, directories, lastNext));
}

// What cameras write around the tag: the maker's name (text stored elsewhere) before it, the
// pointer to the picture's own directory after it.
std::vector<TiffEntry> CameraDirectory(std::uint16_t orientation) {
    return {{0x010F, 2, 6, 0x0040}, OrientationEntry(orientation), {0x8769, 4, 1, 0x0050}};
}

TEST(ExifOrientation, TagIsReadInEitherByteOrderAmongOtherSegmentsAndEntries) {
    const std::string otherApp1 = Segment(0xE1, std::string("other\0data", 10));
    for (std::uint16_t value = 1; value <= 8; ++value)
        for (const bool bigEndian : {false, true}) {
            EXPECT_EQ(Read(File(otherApp1 + Exif(bigEndian, {CameraDirectory(value)}))), value)
                << value << (bigEndian ? " big-endian" : " little-endian");
        }
    // A real encoder's file: none of its own, then the tests' block put in front.
    const std::string baseline = TestPicture("baseline.jpg");
    EXPECT_EQ(Read(baseline), 1);
    EXPECT_EQ(Read(WithExifRotation(baseline)), 6);
    EXPECT_EQ(Read(WithExifOrientation(baseline, 8, true)), 8);
}

TEST(ExifOrientation, MissingDamagedOrOutOfRangeTagsMeanAsStored) {
    const std::string tiff = TiffBytes(false, {{OrientationEntry(6)}});
    const auto patched = [&tiff](std::size_t at, const std::string& bytes) {
        return File(ExifSegment(tiff.substr(0, at) + bytes + tiff.substr(at + bytes.size())));
    };
    ASSERT_EQ(Read(patched(0, "II")), 6) << "the unpatched block";
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no Exif block", File("")},
        {"no tag", File(Exif(false, {{{0x010F, 2, 6, 0x0040}, {0x8769, 4, 1, 0x0050}}}))},
        {"no directory entries", File(Exif(true, {{}}))},
        {"value 0", File(Exif(false, {CameraDirectory(0)}))},
        {"value 9", File(Exif(true, {CameraDirectory(9)}))},
        {"value 0xFFFF", File(Exif(false, {CameraDirectory(0xFFFF)}))},
        {"a LONG instead of a SHORT", File(Exif(false, {{{OrientationTag, 4, 1, 6}}}))},
        {"two values", File(Exif(false, {{{OrientationTag, ShortType, 2, 6}}}))},
        {"only in the thumbnail's directory",
         File(Exif(false, {{{0x010F, 2, 6, 0x0040}}, {OrientationEntry(6)}}))},
        {"unknown byte order", patched(0, "IM")},
        {"not the TIFF magic number", patched(2, "\x2B")},
        {"first directory at the block's end",
         patched(4, std::string{static_cast<char>(tiff.size()), 0, 0, 0})},
        {"first directory far outside the block", patched(4, "\xFF\xFF\xFF\xFF")},
        {"more entries than the block holds", patched(8, "\x02")},
        {"a header cut short", File(ExifSegment(tiff.substr(0, 7)))},
        {"an Exif name without its second zero",
         File(Segment(0xE1, std::string("Exif\0x", 6) + tiff))},
        {"the block after the frame header",
         Soi + Jfif + Frame + Exif(false, {{OrientationEntry(6)}}) + Rest},
        {"a segment length below two before the block",
         Soi + std::string("\xFF\xE0\x00\x01", 4) + Exif(false, {{OrientationEntry(6)}}) + Rest},
        {"no JPEG", "BM" + Exif(false, {{OrientationEntry(6)}})},
        {"empty", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Read(c.bytes), 1) << c.what;
}

TEST(ExifOrientation, DirectoryChainPointingBackAtItselfStillGivesItsTag) {
    EXPECT_EQ(Read(File(Exif(true, {CameraDirectory(3)}, 8))), 3);
    EXPECT_EQ(Read(File(Exif(false, {CameraDirectory(5), CameraDirectory(2)}, 8))), 5);
}

TEST(ExifOrientation, EveryCutOfTheFileGivesAsStoredUntilTheBlockIsWhole) {
    const std::string exif = Exif(true, {CameraDirectory(8)});
    const std::string file = File(exif);
    const std::size_t blockEnd = Soi.size() + Jfif.size() + exif.size();
    for (std::size_t size = 0; size <= file.size(); ++size)
        EXPECT_EQ(Read(file.substr(0, size)), size < blockEnd ? 1 : 8) << "cut at " << size;
}

// Nothing in the block can make the reader look beyond the bytes it was given (the sanitizer
// build checks every read) or give a value that is no orientation.
TEST(ExifOrientation, AnyDamagedByteStaysInsideTheBytes) {
    const std::string exif = Exif(false, {CameraDirectory(7), {OrientationEntry(6)}});
    const std::string file = Soi + exif;
    for (std::size_t at = 2; at < file.size(); ++at)
        for (const char byte : {'\x00', '\x01', '\x08', '\x7F', '\x80', '\xFF'}) {
            std::string damaged = file;
            damaged[at] = byte;
            const int value = Read(damaged);
            EXPECT_TRUE(value >= 1 && value <= 8) << "byte " << at << ": " << value;
        }
}

} // namespace
} // namespace varonel::testing
