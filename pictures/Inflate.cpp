#include "pictures/Inflate.h"

#include <algorithm>
#include <atomic>
#include <isa-l/igzip_lib.h>
#include <memory>
#include <new>
#include <zlib.h>

// zlib's inflate over ISA-L's (see Inflate.h), with the behaviour of zlib's that its callers
// rely on: the zlib header checked as zlib checks it, the stream's Adler-32 always compared at
// its end, Z_STREAM_END only once every byte is out, Z_BUF_ERROR where no progress was possible,
// an error staying an error, total_in and total_out counted, msg set on every error.
//
// What differs from zlib's, none of it used by the program's callers: only the zlib wrapper is
// read (no raw deflate, no gzip: another windowBits is Z_STREAM_ERROR); a stream that needs a
// preset dictionary gives Z_NEED_DICT and goes no further; a distance is checked against the
// largest window (32 KiB), not the header's; the inflater's memory is the C++ heap's, not the
// caller's zalloc; and with the check turned off (inflateValidate) the Adler-32 is still summed,
// only not compared (ISA-L sums several bytes a cycle).

namespace varonel::inflating {
namespace {

std::atomic<std::uint64_t> begun{0};

// What a z_stream's `state` points to while it is open here.
struct Stream {
    z_streamp owner = nullptr;  // the z_stream it was opened for: a copy of that one is refused
    int windowBits = MAX_WBITS; // the largest window the caller takes
    bool check = true;          // whether a wrong Adler-32 fails the stream (inflateValidate)
    enum class Step { Header, Body, End, NeedsDictionary, Failed } step = Step::Header;
    // The zlib header is read here, not by ISA-L, so that a header zlib refuses is refused with
    // zlib's message, the window's size included; ISA-L inflates what follows and compares the
    // Adler-32 at the end.
    Bytef header[2] = {};
    int headerBytes = 0;
    // Bytes at the front of the caller's input that ISA-L has taken already (InflateBody).
    std::uint32_t owed = 0;
    inflate_state isal;
};

Stream* Open(z_streamp strm) {
    if (!strm || !strm->state)
        return nullptr;
    auto* s = reinterpret_cast<Stream*>(strm->state);
    return s->owner == strm ? s : nullptr;
}

// What inflateReset2 takes: 0 (the header's window, up to the largest) or 8 to 15.
bool KnownWindow(int windowBits) {
    return windowBits == 0 || (windowBits >= 8 && windowBits <= MAX_WBITS);
}

void Begin(z_streamp strm, Stream& s, int windowBits) {
    s.windowBits = windowBits == 0 ? MAX_WBITS : windowBits;
    s.step = Stream::Step::Header;
    s.headerBytes = 0;
    s.owed = 0;
    isal_inflate_init(&s.isal);
    s.isal.crc_flag = ISAL_ZLIB_NO_HDR_VER; // the header read here, the trailer checked by ISA-L
    strm->total_in = 0;
    strm->total_out = 0;
    strm->msg = nullptr;
    strm->adler = 1;
    begun.fetch_add(1, std::memory_order_relaxed);
}

int Fail(z_streamp strm, Stream& s, const char* message) {
    s.step = Stream::Step::Failed;
    // zlib's msg is char*, though no caller writes through it.
    strm->msg = const_cast<char*>(message);
    return Z_DATA_ERROR;
}

// Takes the header's bytes as they come, one call's input or several.
int ReadHeader(z_streamp strm, Stream& s) {
    while (s.headerBytes < 2 && strm->avail_in > 0) {
        s.header[s.headerBytes++] = *strm->next_in++;
        --strm->avail_in;
    }
    if (s.headerBytes < 2)
        return Z_OK;
    const unsigned method = s.header[0] & 0x0Fu;
    const unsigned window = (s.header[0] >> 4) + 8u;
    if ((s.header[0] * 256u + s.header[1]) % 31u != 0)
        return Fail(strm, s, "incorrect header check");
    if (method != Z_DEFLATED)
        return Fail(strm, s, "unknown compression method");
    if (window > static_cast<unsigned>(s.windowBits))
        return Fail(strm, s, "invalid window size");
    if (s.header[1] & 0x20u) {
        s.step = Stream::Step::NeedsDictionary;
        return Z_NEED_DICT;
    }
    s.step = Stream::Step::Body;
    return Z_OK;
}

const char* MessageFor(int isalError) {
    switch (isalError) {
    case ISAL_INVALID_BLOCK:
        return "invalid block";
    case ISAL_INVALID_SYMBOL:
        return "invalid code";
    case ISAL_INVALID_LOOKBACK:
        return "invalid distance too far back";
    case ISAL_INCORRECT_CHECKSUM:
        return "incorrect data check";
    default:
        return "invalid data";
    }
}

int InflateBody(z_streamp strm, Stream& s) {
    inflate_state& d = s.isal;
    const std::uint32_t skip = std::min(s.owed, static_cast<std::uint32_t>(strm->avail_in));
    s.owed -= skip;
    Bytef* const start = strm->next_in;
    d.next_in = start + skip;
    d.avail_in = strm->avail_in - skip;
    d.next_out = strm->next_out;
    d.avail_out = strm->avail_out;
    int result = isal_inflate(&d);
    // ISA-L has taken the trailer and ended the stream when it finds the sum wrong.
    if (result == ISAL_INCORRECT_CHECKSUM && !s.check && d.block_state == ISAL_BLOCK_FINISH)
        result = ISAL_DECOMP_OK;
    strm->next_out = d.next_out;
    strm->avail_out = d.avail_out;
    const auto taken = static_cast<std::uint32_t>(d.next_in - start);
    if (result < 0) {
        strm->next_in = d.next_in;
        strm->avail_in = d.avail_in;
        return Fail(strm, s, MessageFor(result));
    }
    if (d.block_state == ISAL_BLOCK_FINISH) {
        // ISA-L reads its input eight bytes ahead. Whole bytes it took from this call's input
        // past the trailer go back to the caller, who may read on after the stream, as with
        // zlib, which never takes them; those taken in an earlier call are gone with it.
        const std::uint32_t back =
            std::min(static_cast<std::uint32_t>(d.read_in_length) / 8u, taken);
        d.next_in -= back;
        d.avail_in += back;
        s.step = Stream::Step::End;
    } else if (d.avail_in == 0 && strm->avail_out == 0 && taken > 0) {
        // ISA-L takes all the input it is given and decodes ahead of the output asked for, into
        // a buffer of its own. zlib's callers read an input used up, with the stream not at its
        // end, as a stream wanting more: libpng would read past the data for it, or fail for
        // want of it, with output still to come. So while the output is full one byte is told
        // not taken, the caller comes back with it, and it is passed over then.
        --d.next_in;
        ++d.avail_in;
        ++s.owed;
    }
    strm->next_in = d.next_in;
    strm->avail_in = d.avail_in;
    return s.step == Stream::Step::End ? Z_STREAM_END : Z_OK;
}

} // namespace

std::uint64_t StreamsBegun() {
    return begun.load(std::memory_order_relaxed);
}

} // namespace varonel::inflating

using namespace varonel::inflating;

extern "C" {

int inflateInit2_(z_streamp strm, int windowBits, const char* version, int stream_size) {
    if (!version || version[0] != ZLIB_VERSION[0] ||
        stream_size != static_cast<int>(sizeof(z_stream)))
        return Z_VERSION_ERROR;
    if (!strm)
        return Z_STREAM_ERROR;
    strm->msg = nullptr;
    strm->state = nullptr;
    if (!KnownWindow(windowBits))
        return Z_STREAM_ERROR;
    // Owned by the z_stream from here on, as zlib's callers expect: inflateEnd takes it back.
    std::unique_ptr<Stream> s;
    try {
        s = std::make_unique<Stream>();
    } catch (const std::bad_alloc&) {
        return Z_MEM_ERROR;
    }
    s->owner = strm;
    s->check = true;
    Begin(strm, *s, windowBits);
    strm->state = reinterpret_cast<internal_state*>(s.release());
    return Z_OK;
}

int inflateInit_(z_streamp strm, const char* version, int stream_size) {
    return inflateInit2_(strm, MAX_WBITS, version, stream_size);
}

int inflateReset2(z_streamp strm, int windowBits) {
    Stream* s = Open(strm);
    if (!s || !KnownWindow(windowBits))
        return Z_STREAM_ERROR;
    s->check = true; // as zlib's, which takes the check from windowBits
    Begin(strm, *s, windowBits);
    return Z_OK;
}

int inflateReset(z_streamp strm) {
    Stream* s = Open(strm);
    if (!s)
        return Z_STREAM_ERROR;
    Begin(strm, *s, s->windowBits);
    return Z_OK;
}

int inflateValidate(z_streamp strm, int check) {
    Stream* s = Open(strm);
    if (!s)
        return Z_STREAM_ERROR;
    s->check = check != 0;
    return Z_OK;
}

int inflate(z_streamp strm, int flush) {
    Stream* s = Open(strm);
    if (!s || !strm->next_out || (!strm->next_in && strm->avail_in != 0))
        return Z_STREAM_ERROR;
    switch (s->step) {
    case Stream::Step::End:
        return Z_STREAM_END;
    case Stream::Step::NeedsDictionary:
        return Z_NEED_DICT;
    case Stream::Step::Failed:
        return Z_DATA_ERROR;
    default:
        break;
    }
    const uInt inBefore = strm->avail_in;
    const uInt outBefore = strm->avail_out;
    int result = s->step == Stream::Step::Header ? ReadHeader(strm, *s) : Z_OK;
    if (result == Z_OK && s->step == Stream::Step::Body)
        result = InflateBody(strm, *s);
    const uInt in = inBefore - strm->avail_in;
    const uInt out = outBefore - strm->avail_out;
    strm->total_in += in;
    strm->total_out += out;
    // As zlib: no progress, or a finish asked for that did not come, is a buffer error, which
    // the caller may cure with more input or more room.
    if (result == Z_OK && ((in == 0 && out == 0) || flush == Z_FINISH))
        return Z_BUF_ERROR;
    return result;
}

int inflateEnd(z_streamp strm) {
    Stream* s = Open(strm);
    if (!s)
        return Z_STREAM_ERROR;
    const std::unique_ptr<Stream> owned(s);
    strm->state = nullptr;
    return Z_OK;
}

} // extern "C"
