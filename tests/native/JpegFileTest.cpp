#include "pictures/JpegFile.h"

#include "pictures/TestPictures.h"
#include "platform/memory/MemoryPlatform.h"

#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>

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

    // Long entropy-coded data, searched many bytes at a time: the stuffed 0xFF and the end
    // marker found wherever they fall, bytes next to 0xFF (0xFE, 0x7F) taken for none.
    for (std::size_t pad = 0; pad < 16; ++pad) {
        const std::string data = Segment(0xDA, 10) + std::string(40 + pad, '\xFE') + "\xFF" +
                                 std::string(1, '\0') + std::string(17 + pad, '\x7F');
        EXPECT_TRUE(jpeg::IsWhole(Header + data + Eoi)) << pad;
        EXPECT_FALSE(jpeg::IsWhole(Header + data)) << pad;
        EXPECT_FALSE(jpeg::IsWhole(Header + data + "\xFF")) << pad;
    }
}

TEST(JpegStructure, StreamWithTooManyScansFails) {
    std::string many = Header;
    for (std::size_t i = 0; i < jpeg::MaxScans; ++i)
        many += Scan;
    EXPECT_TRUE(jpeg::IsWhole(many + Eoi));
    EXPECT_FALSE(jpeg::IsWhole(many + Scan + Eoi));
}

// A frame header of `marker` for `width` x `height` with components 1, 2, 3... of the given
// sampling factors (0x22: two across, two down).
std::string FrameOf(unsigned char marker, int width, int height,
                    std::initializer_list<unsigned char> sampling) {
    std::string payload{'\x08',
                        static_cast<char>(height >> 8),
                        static_cast<char>(height),
                        static_cast<char>(width >> 8),
                        static_cast<char>(width),
                        static_cast<char>(sampling.size())};
    char id = 1;
    for (const unsigned char factors : sampling)
        payload += std::string{id++, static_cast<char>(factors), '\0'};
    return std::string{'\xFF', static_cast<char>(marker), 0,
                       static_cast<char>(payload.size() + 2)} +
           payload;
}

// A scan of the given components starting at coefficient `start`, with `bytes` bytes of data.
std::string ScanOf(std::initializer_list<char> ids, char start, std::size_t bytes) {
    std::string payload{static_cast<char>(ids.size())};
    for (const char id : ids)
        payload += std::string{id, '\0'};
    payload += std::string{start, 63, 0};
    return std::string{'\xFF', '\xDA', 0, static_cast<char>(payload.size() + 2)} + payload +
           std::string(bytes, '\x55');
}

TEST(JpegStructure, FrameSizesBeyondThePictureLimitAreFoundInEveryKindOfFrame) {
    for (const int code :
         {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC6, 0xC7, 0xC9, 0xCA, 0xCB, 0xCD, 0xCE, 0xCF}) {
        const auto marker = static_cast<unsigned char>(code);
        const auto walk = [marker](int width, int height) {
            return jpeg::Walk(Soi + FrameOf(marker, width, height, {0x11}) + Eoi);
        };
        EXPECT_TRUE(walk(65535, 8).SizesFit) << std::hex << int{marker};
        EXPECT_TRUE(walk(26000, 26000).SizesFit) << "2 GB of rows at most";
        EXPECT_TRUE(walk(26000, 26000).HasFrame);
        EXPECT_FALSE(walk(65500, 65500).SizesFit) << std::hex << int{marker};
        EXPECT_FALSE(walk(40000, 40000).SizesFit) << std::hex << int{marker};
        EXPECT_FALSE(walk(8, 0).SizesFit) << "a height left to a later marker";
    }
    // Tables that share the range are no frames; a frame header too short for its size is
    // refused, as decoders refuse it.
    const std::string tables = Soi + Segment(0xC4, 20) + Segment(0xCC, 2) + Segment(0xC8, 2) + Eoi;
    EXPECT_FALSE(jpeg::Walk(tables).HasFrame);
    EXPECT_TRUE(jpeg::Walk(tables).SizesFit);
    EXPECT_FALSE(jpeg::Walk(Soi + Segment(0xC0, 4) + Eoi).SizesFit);
    // A second frame is read as well.
    EXPECT_FALSE(jpeg::Walk(Soi + FrameOf(0xC0, 8, 8, {0x11}) + ScanOf({1}, 0, 1) +
                            FrameOf(0xC0, 65500, 65500, {0x11}) + Eoi)
                     .SizesFit);
}

// Each 8 x 8 block a scan codes costs at least one bit: one byte less than a bit a block is a
// scan cut short, whatever the decoder would fill in for it.
TEST(JpegStructure, ScansHoldAtLeastABitForEachBlockTheyCode) {
    // 100 x 60 with colour at half resolution: 7 x 4 MCUs of 6 blocks each (168, 21 bytes);
    // the first component alone 13 x 8 blocks (13 bytes), either of the others 7 x 4 (4 bytes).
    const std::string frame420 = FrameOf(0xC0, 100, 60, {0x22, 0x11, 0x11});
    const struct {
        const char* what;
        std::string frame;
        std::initializer_list<char> ids;
        char start;
        std::size_t bytes; // the fewest that pass; 0 where any amount passes
    } cases[] = {
        {"interleaved", frame420, {1, 2, 3}, 0, 21},
        {"one component alone", frame420, {1}, 0, 13},
        {"a colour component alone", frame420, {3}, 0, 4},
        {"two of three interleaved", frame420, {1, 2}, 0, 18},
        {"one component, an odd size", FrameOf(0xC1, 9, 17, {0x11}), {1}, 0, 1},
        {"progressive DC", FrameOf(0xC2, 100, 60, {0x22, 0x11, 0x11}), {1, 2, 3}, 0, 21},
        {"progressive AC", FrameOf(0xC2, 100, 60, {0x22, 0x11, 0x11}), {1}, 1, 0},
        {"lossless", FrameOf(0xC3, 64, 64, {0x11}), {1}, 1, 8},
        {"arithmetic", FrameOf(0xC9, 100, 60, {0x22, 0x11, 0x11}), {1, 2, 3}, 0, 0},
        {"a component the frame lacks", frame420, {4}, 0, 0},
    };
    for (const auto& c : cases) {
        const auto filled = [&c](std::size_t bytes) {
            return jpeg::Walk(Soi + c.frame + ScanOf(c.ids, c.start, bytes) + Eoi).ScansFilled;
        };
        EXPECT_TRUE(filled(c.bytes)) << c.what;
        if (c.bytes > 0) {
            EXPECT_FALSE(filled(c.bytes - 1)) << c.what;
        }
    }
    // Each scan holds its own bits: a long scan does not make up for a short one, and a scan cut
    // off by the end of the file counts what is there.
    const std::string two = Soi + frame420 + ScanOf({1}, 0, 100) + ScanOf({2}, 0, 3) + Eoi;
    EXPECT_FALSE(jpeg::Walk(two).ScansFilled);
    EXPECT_TRUE(jpeg::Walk(two).Whole);
    EXPECT_FALSE(jpeg::Walk(Soi + frame420 + ScanOf({1, 2, 3}, 0, 20)).ScansFilled);
    EXPECT_TRUE(jpeg::Walk(Soi + frame420 + ScanOf({1, 2, 3}, 0, 21)).ScansFilled);
}

// What a decoder meets only after the rows it was asked for makes it refuse the file all the
// same when it decodes the whole picture: such a stream gives no picture and no part of one.
// A segment of `marker` holding exactly `payload`.
std::string SegmentOf(unsigned char marker, const std::string& payload) {
    return std::string{'\xFF', static_cast<char>(marker),
                       static_cast<char>((payload.size() + 2) >> 8),
                       static_cast<char>(payload.size() + 2)} +
           payload;
}

TEST(JpegStructure, WhatDecodersRefuseFurtherOnIsFoundAnywhere) {
    const std::string frame = FrameOf(0xC0, 16, 16, {0x11, 0x11, 0x11});
    const std::string all = ScanOf({1, 2, 3}, 0, 12);
    // AC table 1 with one code of two bits; a quantisation table of 8-bit values.
    const std::string counts = std::string("\0\x01", 2) + std::string(14, '\0');
    const std::string dht = SegmentOf(0xC4, "\x11" + counts + "\x05");
    const std::string dqt = SegmentOf(0xDB, '\x01' + std::string(64, '\x10'));
    const std::string tables = dht + dqt + SegmentOf(0xDD, std::string("\0\x08", 2)) +
                               SegmentOf(0xCC, std::string("\x00\x10\x10\x05", 4));
    const struct {
        const char* what;
        std::string bytes;
        bool supported;
    } cases[] = {
        {"one scan, tables and comments after it",
         Soi + frame + all + tables + Segment(0xFE, 5) + Segment(0xE1, 9) + Eoi, true},
        {"tables before the scan", Soi + tables + frame + all + Eoi, true},
        {"a Huffman table's codes past its segment",
         Soi + frame + all + SegmentOf(0xC4, "\x11" + counts) + Eoi, false},
        {"a fifth Huffman table",
         Soi + frame + all + SegmentOf(0xC4, "\x14" + counts + "\x05") + Eoi, false},
        {"bytes after a Huffman table",
         Soi + frame + all + SegmentOf(0xC4, "\x11" + counts + "\x05\x06") + Eoi, false},
        {"a fifth quantisation table",
         Soi + frame + all + SegmentOf(0xDB, '\x04' + std::string(64, '\x10')) + Eoi, false},
        {"a short quantisation table",
         Soi + frame + all + SegmentOf(0xDB, '\x10' + std::string(64, '\x10')) + Eoi, false},
        {"a restart interval of three bytes",
         Soi + frame + all + SegmentOf(0xDD, std::string("\0\x08\0", 3)) + Eoi, false},
        {"arithmetic DC bounds the wrong way round",
         Soi + frame + all + SegmentOf(0xCC, std::string("\x00\x01", 2)) + Eoi, false},
        {"a scan for each component",
         Soi + frame + ScanOf({1}, 0, 4) + ScanOf({2}, 0, 4) + ScanOf({3}, 0, 4) + Eoi, true},
        {"progressive scans",
         Soi + FrameOf(0xC2, 16, 16, {0x11}) + ScanOf({1}, 0, 4) + ScanOf({1}, 1, 0) +
             ScanOf({1}, 0, 4) + Eoi,
         true},
        {"a second frame header after the scan", Soi + frame + all + frame + Eoi, false},
        {"a second frame header before the scan", Soi + frame + frame + all + Eoi, false},
        {"another scan after one that held the whole frame",
         Soi + frame + all + ScanOf({1}, 0, 4) + Eoi, false},
        {"a second start of image", Soi + frame + all + Soi + Eoi, false},
        {"a hierarchical frame's marker", Soi + Segment(0xDE, 5) + frame + all + Eoi, false},
        {"a reserved marker after the scan", Soi + frame + all + Segment(0x02, 3) + Eoi, false},
        {"JPG0 after the scan", Soi + frame + all + Segment(0xF0, 3) + Eoi, false},
    };
    for (const auto& c : cases) {
        const jpeg::Frames walk = jpeg::Walk(c.bytes);
        EXPECT_TRUE(walk.Whole) << c.what;
        EXPECT_EQ(walk.Supported, c.supported) << c.what;
    }
}

// The most memory the process has held at once so far.
std::uint64_t PeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024; // counted in KiB on Linux
}

// A progressive picture is held whole as coefficients before its first row comes out, however
// little of it is asked for. With enough data to pass every check of the structure, a frame
// whose coefficients would take more than jpeg::MaxHeldBytes still gives nothing, at once.
TEST(NativeJpegDecoder, ProgressivePictureWhoseCoefficientsExceedTheBoundGivesNothing) {
    MemoryPlatform os;
    const std::wstring path = L"C:\\dc-only.jpg";
    os.files.Put(path, DcOnlyProgressive(8000, 8000)); // 1 million blocks, 128 MB of coefficients
    const auto part = os.pictures.LoadRegion(path, {7999, 7999, 1, 1});
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Pixel(0, 0), (Rgb{128, 128, 128}));

    // 10.6 million blocks, 1.35 GB of coefficients; the file is 1.3 MB, a bit a block.
    os.files.Put(path, DcOnlyProgressive(26000, 26000));
    const std::uint64_t before = PeakBytes();
    const auto size = os.pictures.Measure(path);
    ASSERT_TRUE(size) << "the headers and the amount of data are sound";
    EXPECT_EQ(size->Width, 26000);
    EXPECT_FALSE(os.pictures.LoadRegion(path, {0, 0, 1, 1}));
    EXPECT_FALSE(os.pictures.Load(path));
    EXPECT_LT(PeakBytes() - before, std::uint64_t{256} << 20);
}

TEST(JpegStructure, RecognisedByTheStartMarkerAlone) {
    EXPECT_TRUE(jpeg::LooksLikeJpeg(Soi + "\xFF"));
    EXPECT_FALSE(jpeg::LooksLikeJpeg("BM"));
    EXPECT_FALSE(jpeg::LooksLikeJpeg(Soi));
    EXPECT_FALSE(jpeg::LooksLikeJpeg("\x89PNG\r\n"));
}

} // namespace
} // namespace varonel::testing
