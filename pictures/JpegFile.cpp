#include "pictures/JpegFile.h"

#include "pictures/Image.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace varonel::jpeg {
namespace {

constexpr std::uint8_t Prefix = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t EndOfImage = 0xD9;
constexpr std::uint8_t StartOfScan = 0xDA;

std::uint8_t At(std::string_view b, std::size_t i) {
    return static_cast<std::uint8_t>(b[i]);
}

std::uint16_t Big16(std::string_view b, std::size_t i) {
    return static_cast<std::uint16_t>((At(b, i) << 8) | At(b, i + 1));
}

// Markers that stand alone, without a length: restart markers and TEM.
bool StandsAlone(std::uint8_t marker) {
    return (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01;
}

// Markers that decoders stop at wherever they come: the hierarchical mode's, JPG and JPGn, and
// codes the standard reserves.
bool NoDecoderKnows(std::uint8_t marker) {
    return marker < 0xC0 || marker == 0xC8 || marker == 0xDE || marker == 0xDF ||
           (marker >= 0xF0 && marker <= 0xFD);
}

// False for a table segment decoders refuse when they read it: tables running past the segment
// (Huffman counts also past 256 codes), table numbers beyond the four (sixteen for arithmetic
// coding) decoders keep, arithmetic DC bounds the wrong way round, a restart interval of the
// wrong length, bytes left over. `at` is the length field, `length` its value.
bool TablesReadable(std::string_view b, std::uint8_t marker, std::size_t at, std::size_t length) {
    std::size_t left = length - 2;
    std::size_t i = at + 2;
    switch (marker) {
    case 0xC4: // DHT
        while (left > 16) {
            const auto index = static_cast<std::uint8_t>(At(b, i) & ~0x10u);
            std::size_t count = 0;
            for (std::size_t k = 1; k <= 16; ++k)
                count += At(b, i + k);
            left -= 17;
            if (count > 256 || count > left || index >= 4)
                return false;
            left -= count;
            i += 17 + count;
        }
        return left == 0;
    case 0xDB: // DQT: each table of 64 values, of one byte or of two
        while (left > 0) {
            const std::uint8_t index = At(b, i);
            const std::size_t bytes = 1 + ((index >> 4) ? 128 : 64);
            if ((index & 0x0F) >= 4 || bytes > left)
                return false;
            left -= bytes;
            i += bytes;
        }
        return true;
    case 0xCC: // DAC
        for (; left >= 2; left -= 2, i += 2) {
            const std::uint8_t index = At(b, i);
            const std::uint8_t value = At(b, i + 1);
            if (index >= 32 || (index < 16 && (value & 0x0F) > (value >> 4)))
                return false;
        }
        return left == 0;
    case 0xDD: // DRI
        return length == 4;
    default:
        return true;
    }
}

// The next 0xFF at or after `at`, or npos. Eight bytes are tested at a time: a C library's
// memchr may test one at a time (Wine's does), and a photo's entropy-coded data is megabytes
// long, its 0xFF bytes a few hundred bytes apart.
std::size_t NextPrefix(std::string_view b, std::size_t at) {
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Highs = 0x8080808080808080;
    for (; at + 8 <= b.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, b.data() + at, 8);
        const std::uint64_t inverted = ~word; // a 0xFF byte becomes a zero byte
        if (((inverted - Ones) & ~inverted & Highs) != 0)
            break;
    }
    for (; at < b.size(); ++at)
        if (At(b, at) == Prefix)
            return at;
    return std::string_view::npos;
}

// From the start of entropy-coded data to the 0xFF of the marker that ends it, or npos. Inside
// the data a 0xFF is followed by a stuffed zero or a restart marker; anything else is a marker.
std::size_t EndOfEntropyData(std::string_view b, std::size_t at) {
    while (at < b.size()) {
        at = NextPrefix(b, at);
        if (at == std::string_view::npos)
            return at;
        if (at + 1 >= b.size())
            return std::string_view::npos;
        const std::uint8_t next = At(b, at + 1);
        if (next != 0x00 && next != Prefix && !(next >= 0xD0 && next <= 0xD7))
            return at;
        at += next == Prefix ? 1 : 2; // a run of fill bytes may precede the marker
    }
    return std::string_view::npos;
}

struct Component {
    std::uint8_t Id = 0;
    int H = 1; // sampling factors
    int V = 1;
};

// The frame the scans that follow belong to, as far as the bound on their data needs it.
struct Frame {
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
    bool Huffman = false;
    bool Progressive = false;
    int Count = 0; // components; 0 when the header could not be read in full
    std::array<Component, 4> Components{};
    int MaxH = 1;
    int MaxV = 1;
};

std::uint64_t CeilDiv(std::uint64_t a, std::uint64_t b) {
    return (a + b - 1) / b;
}

// `length` counts the segment from its length field on; `at` is that field.
Frame ReadFrame(std::string_view b, std::size_t at, std::size_t length, std::uint8_t marker) {
    Frame f;
    f.Height = Big16(b, at + 3);
    f.Width = Big16(b, at + 5);
    f.Huffman = marker <= 0xC7;
    f.Progressive = marker == 0xC2 || marker == 0xC6 || marker == 0xCA || marker == 0xCE;
    const int count = length >= 8 ? At(b, at + 7) : 0;
    // Decoders refuse a header whose length does not match its components, or with sampling
    // factors outside 1 to 4; such a frame bounds nothing here.
    if (count < 1 || count > static_cast<int>(f.Components.size()) ||
        length != 8 + 3 * static_cast<std::size_t>(count))
        return f;
    for (int i = 0; i < count; ++i) {
        const std::size_t c = at + 8 + 3 * static_cast<std::size_t>(i);
        Component& component = f.Components[static_cast<std::size_t>(i)];
        component.Id = At(b, c);
        component.H = At(b, c + 1) >> 4;
        component.V = At(b, c + 1) & 0x0F;
        if (component.H < 1 || component.H > 4 || component.V < 1 || component.V > 4)
            return f;
        f.MaxH = std::max(f.MaxH, component.H);
        f.MaxV = std::max(f.MaxV, component.V);
    }
    f.Count = count;
    return f;
}

const Component* FindComponent(const Frame& f, std::uint8_t id) {
    for (int i = 0; i < f.Count; ++i)
        if (f.Components[static_cast<std::size_t>(i)].Id == id)
            return &f.Components[static_cast<std::size_t>(i)];
    return nullptr;
}

// The fewest bits the scan whose header is at `at` can hold for its frame: one for each block it
// codes. A scan of one component codes that component's own blocks; an interleaved one codes
// whole MCUs, edge padding included. Zero wherever no such bound holds or the header is not one
// a decoder takes.
std::uint64_t ScanBits(std::string_view b, std::size_t at, std::size_t length, const Frame& f) {
    if (!f.Huffman || f.Count == 0 || length < 3)
        return 0;
    const std::size_t count = At(b, at + 2);
    if (count < 1 || count > 4 || length != 6 + 2 * count)
        return 0;
    const std::uint8_t spectralStart = At(b, at + 3 + 2 * count);
    if (f.Progressive && spectralStart != 0)
        return 0;
    std::uint64_t blocks = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Component* c = FindComponent(f, At(b, at + 3 + 2 * i));
        if (!c)
            return 0;
        if (count == 1) {
            const std::uint64_t width = CeilDiv(f.Width * static_cast<std::uint64_t>(c->H),
                                                static_cast<std::uint64_t>(f.MaxH));
            const std::uint64_t height = CeilDiv(f.Height * static_cast<std::uint64_t>(c->V),
                                                 static_cast<std::uint64_t>(f.MaxV));
            blocks = CeilDiv(width, 8) * CeilDiv(height, 8);
        } else {
            blocks += static_cast<std::uint64_t>(c->H * c->V);
        }
    }
    if (count > 1)
        blocks *= CeilDiv(f.Width, 8 * static_cast<std::uint64_t>(f.MaxH)) *
                  CeilDiv(f.Height, 8 * static_cast<std::uint64_t>(f.MaxV));
    return blocks;
}

} // namespace

bool LooksLikeJpeg(std::string_view b) {
    return b.size() >= 3 && At(b, 0) == Prefix && At(b, 1) == StartOfImage && At(b, 2) == Prefix;
}

bool IsWhole(std::string_view b) {
    return Walk(b).Whole;
}

Frames Walk(std::string_view b) {
    Frames found;
    if (!LooksLikeJpeg(b))
        return found;
    Frame frame;
    std::size_t at = 2;
    std::size_t scans = 0;
    bool oneScanHeldAll = false; // a sequential frame's first scan held all its components
    while (true) {
        // Decoders skip stray bytes before a marker (with a warning), so this does too.
        while (at < b.size() && At(b, at) != Prefix)
            ++at;
        while (at < b.size() && At(b, at) == Prefix)
            ++at;
        if (at >= b.size())
            return found;
        const std::uint8_t marker = At(b, at++);
        if (marker == EndOfImage) {
            found.Whole = true;
            return found;
        }
        // 0xFF 0x00 outside a scan is a stray stuffed byte, skipped like any other stray byte.
        if (StandsAlone(marker) || marker == 0x00)
            continue;
        if (marker == StartOfImage) {
            found.Supported = false;
            continue;
        }
        if (NoDecoderKnows(marker))
            found.Supported = false;
        if (at + 2 > b.size())
            return found;
        const std::size_t length = Big16(b, at);
        if (length < 2 || length > b.size() - at)
            return found;
        if (!TablesReadable(b, marker, at, length))
            found.Supported = false;
        if (IsFrameHeader(marker)) {
            if (found.HasFrame)
                found.Supported = false;
            found.HasFrame = true;
            if (length < 7) {
                found.SizesFit = false;
                frame = Frame{};
            } else {
                frame = ReadFrame(b, at, length, marker);
                if (!Image::CanHold(frame.Width, frame.Height))
                    found.SizesFit = false;
            }
        }
        const std::size_t header = at;
        at += length;
        if (marker == StartOfScan) {
            if (++scans > MaxScans)
                return found;
            if (oneScanHeldAll)
                found.Supported = false;
            if (scans == 1 && !frame.Progressive && frame.Count > 0 && length >= 3 &&
                At(b, header + 2) == frame.Count)
                oneScanHeldAll = true;
            const std::uint64_t bits = ScanBits(b, header, length, frame);
            const std::size_t end = EndOfEntropyData(b, at);
            const std::uint64_t bytes = (end == std::string_view::npos ? b.size() : end) - at;
            if (bytes < bits / 8 + (bits % 8 != 0))
                found.ScansFilled = false;
            at = end;
            if (at == std::string_view::npos)
                return found;
        }
    }
}

// DHT (C4), JPG (C8) and DAC (CC) share the range.
bool IsFrameHeader(std::uint8_t marker) {
    return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<Segment> NextHeaderSegment(std::string_view b, std::size_t& at) {
    while (true) {
        while (at < b.size() && At(b, at) != Prefix)
            ++at;
        while (at < b.size() && At(b, at) == Prefix)
            ++at;
        if (at >= b.size())
            return std::nullopt;
        const std::uint8_t marker = At(b, at++);
        if (StandsAlone(marker) || marker == StartOfImage || marker == 0x00)
            continue;
        if (marker == EndOfImage || marker == StartOfScan || b.size() - at < 2)
            return std::nullopt;
        const std::size_t length = Big16(b, at);
        if (length < 2 || length > b.size() - at)
            return std::nullopt;
        const Segment segment{marker, b.substr(at + 2, length - 2)};
        at += length;
        return segment;
    }
}

std::optional<PictureSize> FrameSize(std::string_view b) {
    if (!LooksLikeJpeg(b))
        return std::nullopt;
    std::size_t at = 2;
    while (const auto segment = NextHeaderSegment(b, at)) {
        if (!IsFrameHeader(segment->Marker))
            continue;
        // The sample precision, then the lines and the samples a line.
        const std::string_view p = segment->Payload;
        if (p.size() < 5 || Big16(p, 1) == 0 || Big16(p, 3) == 0)
            return std::nullopt;
        return PictureSize{Big16(p, 3), Big16(p, 1)};
    }
    return std::nullopt;
}

} // namespace varonel::jpeg
