#include "platform/JpegFile.h"

#include <gtest/gtest.h>
#include <string>

namespace varonel::testing {
namespace {

// Hand-made marker streams: a segment is its marker, a two-byte length and filler.
std::string Segment(unsigned char marker, std::size_t payload) {
    std::string s{'\xFF', static_cast<char>(marker)};
    s += static_cast<char>((payload + 2) >> 8);
    s += static_cast<char>((payload + 2) & 0xFF);
    return s + std::string(payload, '\x11');
}

const std::string Soi = "\xFF\xD8";
const std::string Eoi = "\xFF\xD9";
const std::string Header = Soi + Segment(0xE0, 14) + Segment(0xDB, 65) + Segment(0xC0, 15);
// Entropy-coded data holding a stuffed 0xFF, a restart marker and fill bytes before the end.
const std::string Scan = Segment(0xDA, 10) + std::string("\x12\xFF\x00\x34\xFF\xD3\x56\xFF\xFF", 9);

TEST(JpegStructure, WholeStreamsPassAndCutOffOnesFail) {
    const std::string whole = Header + Scan + Eoi;
    const struct {
        const char* what;
        std::string bytes;
        bool whole;
    } cases[] = {
        {"one scan", whole, true},
        {"progressive scans with tables between",
         Header + Scan + Segment(0xC4, 20) + Scan + Scan + Eoi, true},
        {"bytes after the end marker", whole + "trailing camera data", true},
        {"stray bytes before a marker", Header + "\x00\x00" + Scan + Eoi, true},
        {"no end marker", Header + Scan, false},
        {"cut inside the scan's data", (Header + Scan).substr(0, Header.size() + 15), false},
        {"cut inside a segment", whole.substr(0, 30), false},
        {"cut inside a length", Soi + "\xFF\xE0\x00", false},
        {"a length running past the end", Soi + Segment(0xE0, 14).substr(0, 10), false},
        {"a length below two", Soi + std::string("\xFF\xE0\x00\x01", 4) + Eoi, false},
        {"the end marker stuffed inside the scan",
         Header + Segment(0xDA, 10) + std::string("\x12\xFF\x00\xD9", 4), false},
        {"only the start marker", Soi, false},
        {"no start marker", Scan + Eoi, false},
        {"empty", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jpeg::IsWhole(c.bytes), c.whole) << c.what;
}

TEST(JpegStructure, StreamWithTooManyScansFails) {
    std::string many = Header;
    for (std::size_t i = 0; i < jpeg::MaxScans; ++i)
        many += Scan;
    EXPECT_TRUE(jpeg::IsWhole(many + Eoi));
    EXPECT_FALSE(jpeg::IsWhole(many + Scan + Eoi));
}

TEST(JpegStructure, RecognisedByTheStartMarkerAlone) {
    EXPECT_TRUE(jpeg::LooksLikeJpeg(Soi + "\xFF"));
    EXPECT_FALSE(jpeg::LooksLikeJpeg("BM"));
    EXPECT_FALSE(jpeg::LooksLikeJpeg(Soi));
    EXPECT_FALSE(jpeg::LooksLikeJpeg("\x89PNG\r\n"));
}

} // namespace
} // namespace varonel::testing
