// The program's inflater behind zlib's entry points (pictures/Inflate.cpp), as libpng and libtiff
// call it, in both builds: streams made by zlib's deflate come back byte for byte however the
// input and the room for output are cut, the stream's end is told only at its end, and damage,
// a wrong checksum or a stream cut short never passes for a stream inflated. And the PNG decoder
// really inflates through it.
#include "pictures/Inflate.h"
#include "pictures/TestPictures.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <zlib.h>

namespace varonel::testing {
namespace {

using Bytes = std::vector<Bytef>;

// Runs of one byte, as a picture of one colour gives, between stretches of noise.
Bytes RunsAndNoise() {
    Bytes raw;
    std::uint32_t seed = 12345;
    for (int piece = 0; piece < 40; ++piece) {
        raw.insert(raw.end(), static_cast<std::size_t>(3000 + 997 * piece),
                   static_cast<Bytef>(piece * 37));
        for (int i = 0; i < 1500; ++i) {
            seed = seed * 1103515245u + 12345u;
            raw.push_back(static_cast<Bytef>(seed >> 24));
        }
    }
    return raw;
}

Bytes Deflated(const Bytes& raw, int level) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    Bytes out(size);
    EXPECT_EQ(compress2(out.data(), &size, raw.data(), static_cast<uLong>(raw.size()), level),
              Z_OK);
    out.resize(size);
    return out;
}

// An open stream, ended however the test ends.
struct Inflater {
    z_stream z{};
    int opened = inflateInit(&z);
    ~Inflater() { inflateEnd(&z); }
    Inflater() = default;
    Inflater(const Inflater&) = delete;
    Inflater& operator=(const Inflater&) = delete;
};

// Not one of zlib's results: the input ran out with the stream not at its end.
constexpr int WantsInput = 1000;

struct Outcome {
    int last = Z_OK; // the last inflate's result, or WantsInput
    Bytes out;
    uInt left = 0; // input not taken
    uLong totalIn = 0, totalOut = 0;
};

// Inflates `in` as libpng does, handing it over `inStep` bytes at a time into room for
// `outStep` bytes: more input once the last is all taken, until the stream ends or fails, or the
// input runs out. A stream not at its end whose input is all taken wants more input.
Outcome Inflate(Inflater& f, const Bytes& in, std::size_t inStep, std::size_t outStep) {
    Outcome o;
    Bytes room(outStep);
    std::size_t given = 0;
    f.z.next_in = const_cast<Bytef*>(in.data());
    f.z.avail_in = 0;
    while (true) {
        if (f.z.avail_in == 0) {
            if (given == in.size()) {
                o.last = WantsInput;
                break;
            }
            const std::size_t more = std::min(inStep, in.size() - given);
            f.z.avail_in = static_cast<uInt>(more);
            given += more;
        }
        f.z.next_out = room.data();
        f.z.avail_out = static_cast<uInt>(room.size());
        o.last = inflate(&f.z, Z_NO_FLUSH);
        o.out.insert(o.out.end(), room.data(), f.z.next_out);
        if (o.last != Z_OK)
            break;
    }
    o.left = f.z.avail_in + static_cast<uInt>(in.size() - given);
    o.totalIn = f.z.total_in;
    o.totalOut = f.z.total_out;
    return o;
}

TEST(Inflate, StreamsComeBackWholeHoweverTheyAreCut) {
    const Bytes raw = RunsAndNoise();
    const struct {
        const char* what;
        int level;
        std::size_t inStep, outStep;
    } cases[] = {
        {"whole, into room for all", 9, 1 << 30, 1 << 22},
        {"a byte in at a time, a byte out", 6, 1, 1},
        {"a byte in at a time, rows of output", 6, 1, 4000},
        {"all in, a byte out at a time", 1, 1 << 30, 1},
        {"odd pieces both ways", 6, 777, 1033},
        {"stored blocks, odd pieces", 0, 5000, 333},
    };
    for (const auto& c : cases) {
        const Bytes stream = Deflated(raw, c.level);
        Inflater f;
        ASSERT_EQ(f.opened, Z_OK);
        const Outcome o = Inflate(f, stream, c.inStep, c.outStep);
        EXPECT_EQ(o.last, Z_STREAM_END) << c.what;
        EXPECT_TRUE(o.out == raw) << c.what;
        EXPECT_EQ(o.left, 0u) << c.what;
        EXPECT_EQ(o.totalIn, stream.size()) << c.what;
        EXPECT_EQ(o.totalOut, raw.size()) << c.what;
    }
}

// What follows a stream is not the stream's: left to the caller, as zlib leaves it.
TEST(Inflate, BytesAfterTheStreamAreLeftUntaken) {
    const Bytes raw = RunsAndNoise();
    Bytes stream = Deflated(raw, 6);
    const std::size_t length = stream.size();
    stream.insert(stream.end(), {'I', 'E', 'N', 'D', 0, 0, 0, 0, 1, 2, 3});
    Inflater f;
    const Outcome o = Inflate(f, stream, 1 << 30, 1 << 22);
    EXPECT_EQ(o.last, Z_STREAM_END);
    EXPECT_EQ(o.left, stream.size() - length);
    EXPECT_EQ(o.totalIn, length);
    EXPECT_EQ(f.z.next_in, stream.data() + length);
}

TEST(Inflate, DamageAWrongChecksumOrACutNeverPassForAStream) {
    const Bytes raw = RunsAndNoise();
    const Bytes good = Deflated(raw, 6);
    const auto damaged = [&](auto change) {
        Bytes b = good;
        change(b);
        return b;
    };
    const struct {
        const char* what;
        Bytes stream;
        int result;
    } cases[] = {
        {"a wrong Adler-32", damaged([](Bytes& b) { b.back() ^= 1; }), Z_DATA_ERROR},
        {"a header whose check fails", damaged([](Bytes& b) { b[1] ^= 1; }), Z_DATA_ERROR},
        {"another method", damaged([](Bytes& b) {
             b = {0x79, 0x9C};
         }),
         Z_DATA_ERROR},
        {"a window beyond 32 KiB", damaged([](Bytes& b) {
             b = {0x88, 0x98};
         }),
         Z_DATA_ERROR},
        {"a block of the reserved type", damaged([](Bytes& b) { b[2] |= 0x06; }), Z_DATA_ERROR},
        {"a preset dictionary asked for", damaged([](Bytes& b) {
             b = {0x78, 0xBB};
         }),
         Z_NEED_DICT},
        {"cut short", damaged([](Bytes& b) { b.resize(b.size() / 2); }), WantsInput},
        {"cut before its checksum", damaged([](Bytes& b) { b.resize(b.size() - 2); }), WantsInput},
    };
    for (const auto& c : cases) {
        for (const std::size_t step : {std::size_t{1} << 30, std::size_t{1}}) {
            Inflater f;
            const Outcome o = Inflate(f, c.stream, step, 1 << 22);
            EXPECT_EQ(o.last, c.result) << c.what << ", in pieces of " << step;
            if (c.result == WantsInput) {
                // Called again without input, with room to spare: no progress can be made.
                Bytef room[64];
                f.z.next_out = room;
                f.z.avail_out = sizeof room;
                EXPECT_EQ(inflate(&f.z, Z_NO_FLUSH), Z_BUF_ERROR) << c.what;
                EXPECT_EQ(inflate(&f.z, Z_FINISH), Z_BUF_ERROR) << c.what;
            }
            if (c.result == Z_DATA_ERROR) {
                EXPECT_NE(f.z.msg, nullptr) << c.what;
                // An error stays one.
                Bytef byte = 0;
                f.z.next_in = &byte;
                f.z.avail_in = 1;
                EXPECT_EQ(inflate(&f.z, Z_NO_FLUSH), Z_DATA_ERROR) << c.what;
            }
        }
    }
}

// libpng turns the check off for a PNG's data (its chunks' CRC-32s guard the compressed bytes):
// a wrong Adler-32 then ends the stream as a right one does, as with zlib, until inflateReset2.
TEST(Inflate, ACheckTurnedOffLetsAWrongAdlerPass) {
    const Bytes raw = RunsAndNoise();
    Bytes stream = Deflated(raw, 6);
    stream.back() ^= 1;
    Inflater f;
    ASSERT_EQ(inflateValidate(&f.z, 0), Z_OK);
    const Outcome o = Inflate(f, stream, 1000, 1000);
    EXPECT_EQ(o.last, Z_STREAM_END);
    EXPECT_TRUE(o.out == raw);
    EXPECT_EQ(o.left, 0u);
    ASSERT_EQ(inflateReset(&f.z), Z_OK);
    EXPECT_EQ(Inflate(f, stream, 1 << 30, 1 << 22).last, Z_STREAM_END) << "kept by inflateReset";
    ASSERT_EQ(inflateReset2(&f.z, 15), Z_OK);
    EXPECT_EQ(Inflate(f, stream, 1 << 30, 1 << 22).last, Z_DATA_ERROR) << "on again";
}

// libpng and libtiff open one stream and reset it for each stream after, mid-stream too.
TEST(Inflate, AResetStreamInflatesTheNextStream) {
    const Bytes first = RunsAndNoise();
    Bytes second(first.rbegin(), first.rend());
    Inflater f;
    Outcome o = Inflate(f, Deflated(first, 6), 100, 1000);
    ASSERT_EQ(o.last, Z_STREAM_END);
    ASSERT_EQ(inflateReset(&f.z), Z_OK);
    EXPECT_EQ(f.z.total_in, 0u);
    o = Inflate(f, Deflated(second, 1), 100, 1000);
    EXPECT_EQ(o.last, Z_STREAM_END);
    EXPECT_TRUE(o.out == second);
    // Halfway through a stream, its input all taken, with output held back for want of room.
    ASSERT_EQ(inflateReset2(&f.z, 0), Z_OK);
    Bytes stream = Deflated(Bytes(first.begin(), first.begin() + 5000), 6);
    Bytef room[7];
    f.z.next_in = stream.data();
    f.z.avail_in = static_cast<uInt>(stream.size());
    f.z.next_out = room;
    f.z.avail_out = sizeof room;
    ASSERT_EQ(inflate(&f.z, Z_NO_FLUSH), Z_OK);
    ASSERT_EQ(inflateReset2(&f.z, 15), Z_OK);
    o = Inflate(f, Deflated(second, 9), 1 << 30, 1 << 22);
    EXPECT_EQ(o.last, Z_STREAM_END);
    EXPECT_TRUE(o.out == second);
}

class InflatingPictures : public PictureTest {};

// Should libpng's calls go to zlib's own inflate (a link that lost the program's entry points,
// a dynamic linker that bound libpng.so to libz.so), no stream would begin here.
TEST_F(InflatingPictures, ThePngDecoderInflatesHere) {
    const std::uint64_t before = inflating::StreamsBegun();
    ASSERT_TRUE(LoadBytes(L"blocks.png", TestPicture("png24.png")));
    EXPECT_GT(inflating::StreamsBegun(), before);
}

} // namespace
} // namespace varonel::testing
