/*
 * Builds and alters picture files as byte strings, and compares decoded pictures with what they
 * should show. The builders write header fields by hand at fixed offsets, low byte first for BMP
 * and high byte first for JPEG. Functions that alter a picture return a changed copy, so they can
 * be chained. TestPicture, ReadPnm and the frame search report a test failure on bad input and
 * still return, so the calling test goes on.
 */
#include "pictures/TestPictures.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace varonel::testing {
namespace {

// Overwrites four bytes in place, lowest first: 54 becomes 36 00 00 00. The string must already
// reach to at + 3.
void Put32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<char>(v >> (8 * i));
}

void Put16(std::string& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<char>(v);
    b[at + 1] = static_cast<char>(v >> 8);
}

bool Near(Rgb got, Rgb want, int tolerance) {
    const auto close = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    return close(got.R, want.R) && close(got.G, want.G) && close(got.B, want.B);
}

std::string Text(Rgb c) {
    std::ostringstream out;
    out << '(' << int{c.R} << ',' << int{c.G} << ',' << int{c.B} << ')';
    return out.str();
}

::testing::AssertionResult HasSize(const std::optional<Image>& image, int width, int height) {
    if (!image)
        return ::testing::AssertionFailure() << "no picture";
    if (image->Width() != width || image->Height() != height)
        return ::testing::AssertionFailure() << image->Width() << " x " << image->Height()
                                             << " instead of " << width << " x " << height;
    return ::testing::AssertionSuccess();
}

// The stored BMP rows of a 40-byte-header 24-bit file, and its geometry.
struct Bmp24 {
    int width;
    int height;
    std::size_t offset;
    std::size_t stride;
};

Bmp24 Geometry(const std::string& bmp) {
    const int width = static_cast<int>(Get32(bmp, 18));
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, and (15 + 3) & ~3
    // = 16.
    return {width, static_cast<int>(Get32(bmp, 22)), Get32(bmp, 10),
            (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3}};
}

} // namespace

std::string TestPicture(std::string_view name) {
    const char* folder = std::getenv("VARONEL_TEST_PICTURES");
    if (!folder) {
        ADD_FAILURE() << "VARONEL_TEST_PICTURES is not set: run the tests through ctest";
        return {};
    }
    std::ifstream in(std::string(folder) + "/" + std::string(name), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // An empty file counts as missing too. The test is marked as failed, and the caller still gets
    // the bytes read.
    if (!in || bytes.str().empty())
        ADD_FAILURE() << "test picture " << name << " is missing from " << folder;
    return bytes.str();
}

::testing::AssertionResult ShowsBlocks(const std::optional<Image>& image, const Blocks& colours,
                                       int tolerance, int side) {
    if (auto size = HasSize(image, 3 * side, 2 * side); !size)
        return size;
    std::ostringstream wrong;
    for (std::size_t i = 0; i < colours.size(); ++i) {
        // Samples the centre of each block, away from edges where colours may blend. With side 16,
        // block 4 is column 1, row 1 and is read at 24, 24.
        const Rgb got = image->Pixel(side * static_cast<int>(i % 3) + side / 2,
                                     side * static_cast<int>(i / 3) + side / 2);
        if (!Near(got, colours[i], tolerance))
            wrong << "block " << i << " is " << Text(got) << ", not " << Text(colours[i]) << "; ";
    }
    if (!wrong.str().empty())
        return ::testing::AssertionFailure() << wrong.str();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsBands(const std::optional<Image>& image, int tolerance) {
    if (auto size = HasSize(image, 512, 1100); !size)
        return size;
    std::ostringstream wrong;
    for (int band = 0; band < 11; ++band) {
        // Each band is 100 rows high and is read along its middle row, at both edges and near the
        // centre.
        for (int x : {0, 255, 511}) {
            const Rgb got = image->Pixel(x, 100 * band + 50);
            const Rgb want = BandColours[static_cast<std::size_t>(band)];
            if (!Near(got, want, tolerance))
                wrong << "band " << band << " at x " << x << " is " << Text(got) << ", not "
                      << Text(want) << "; ";
        }
    }
    if (!wrong.str().empty())
        return ::testing::AssertionFailure() << wrong.str();
    return ::testing::AssertionSuccess();
}

std::optional<Image> ReadPnm(const std::string& bytes) {
    std::istringstream in(bytes);
    std::string magic;
    int width = 0;
    int height = 0;
    int largest = 0;
    in >> magic >> width >> height >> largest;
    const int channels = magic == "P6" ? 3 : magic == "P5" ? 1 : 0;
    const auto start = static_cast<std::size_t>(in.tellg()) + 1; // one blank after the header
    // The length has to match exactly. A P6 picture of 2 x 1 pixels with single separators has 11
    // bytes of header and 6 of pixels, so 17; one more or less is refused.
    if (!in || channels == 0 || largest != 255 || width <= 0 || height <= 0 ||
        bytes.size() != start + static_cast<std::size_t>(channels) *
                                    static_cast<std::size_t>(width) *
                                    static_cast<std::size_t>(height)) {
        ADD_FAILURE() << "not a PNM picture as djpeg writes them";
        return std::nullopt;
    }
    Image image(width, height);
    image.ClearPadding();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data()) + start;
    // With three channels the indexes are 0, 1 and 2. With one they are all 0, which repeats the
    // grey value in red, green and blue.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, p += channels)
            image.SetPixel(x, y, {p[0], p[channels / 2], p[channels - 1]});
    return image;
}

std::string Truncated(std::string bytes, std::size_t size) {
    // Taking the smaller size stops resize from lengthening a short string with zero bytes.
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

// Here n counts from 1, and npos comes back when fewer than n are found. This is a plain search
// for two bytes, so the pair also counts inside a segment's data.
std::size_t MarkerOffset(const std::string& jpeg, std::uint8_t code, int n) {
    const std::string marker{'\xFF', static_cast<char>(code)};
    std::size_t at = 0;
    for (int seen = 0; (at = jpeg.find(marker, at)) != std::string::npos; at += 2)
        if (++seen == n)
            return at;
    return std::string::npos;
}

std::string WithExifRotation(const std::string& jpeg) {
    return WithExifOrientation(jpeg, 6, false);
}

std::string WithExifOrientation(const std::string& jpeg, std::uint16_t orientation,
                                bool bigEndian) {
    return WithSegments(jpeg, ExifSegment(TiffBytes(bigEndian, {{OrientationEntry(orientation)}})));
}

std::string TiffBytes(bool bigEndian, const std::vector<std::vector<TiffEntry>>& directories,
                      std::uint32_t lastNext) {
    std::string out;
    // Emits the lowest bytes of v in the chosen order: 42 in two bytes is 00 2A after MM and 2A 00
    // after II.
    const auto put = [&out, bigEndian](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>(v >> (8 * (bigEndian ? bytes - 1 - i : i)));
    };
    out += bigEndian ? "MM" : "II";
    put(42, 2);
    put(8, 4);
    for (std::size_t d = 0; d < directories.size(); ++d) {
        put(static_cast<std::uint32_t>(directories[d].size()), 2);
        for (const TiffEntry& e : directories[d]) {
            put(e.tag, 2);
            put(e.type, 2);
            put(e.count, 4);
            // A two-byte value sits at the front of its four-byte field in both byte orders.
            // Written as one four-byte number it would land in the back half under MM.
            put(e.value, 2);
            put(0, 2);
        }
        const bool last = d + 1 == directories.size();
        // The next directory begins right behind this four-byte field. With one entry in the
        // first, out holds 8 + 2 + 12 = 22 bytes here, so the link is 26. The last directory gets
        // lastNext unchanged.
        put(last ? lastNext : static_cast<std::uint32_t>(out.size() + 4), 4);
    }
    return out;
}

std::string ExifSegment(std::string_view tiff) {
    // The length covers itself and the six-byte Exif mark but not the two marker bytes: 26 bytes
    // of TIFF give 34. It has to fit in 16 bits, which limits tiff to 65527 bytes.
    const std::size_t length = 2 + 6 + tiff.size();
    std::string out{'\xFF', '\xE1', static_cast<char>(length >> 8), static_cast<char>(length)};
    out += std::string_view("Exif\0\0", 6);
    out += tiff;
    return out;
}

std::string WithSegments(const std::string& jpeg, const std::string& segments) {
    // The first two bytes are the start marker, which has to stay in front. A string shorter than
    // that makes substr throw.
    return jpeg.substr(0, 2) + segments + jpeg.substr(2);
}

namespace {

// The offset of the first baseline or progressive frame header, or npos after a test failure.
std::size_t FrameHeader(const std::string& jpeg) {
    std::size_t frame = MarkerOffset(jpeg, 0xC0, 1);
    if (frame == std::string::npos)
        frame = MarkerOffset(jpeg, 0xC2, 1);
    if (frame == std::string::npos)
        ADD_FAILURE() << "no frame header";
    return frame;
}

void PutBig16(std::string& b, std::size_t at, int v) {
    b[at] = static_cast<char>(v >> 8);
    b[at + 1] = static_cast<char>(v);
}

} // namespace

std::string WithZeroHeight(std::string jpeg) {
    if (const std::size_t frame = FrameHeader(jpeg); frame != std::string::npos)
        PutBig16(jpeg, frame + 5, 0); // marker, length (2), precision, then the height
    return jpeg;
}

std::string WithFrameSize(std::string jpeg, int width, int height) {
    if (const std::size_t frame = FrameHeader(jpeg); frame != std::string::npos) {
        // Height stands before width in the header. The coded data stay as they were, so they no
        // longer fit a changed size.
        PutBig16(jpeg, frame + 5, height);
        PutBig16(jpeg, frame + 7, width);
    }
    return jpeg;
}

std::string DcOnlyProgressive(int width, int height) {
    const auto segment = [](unsigned char marker, const std::string& payload) {
        std::string s{'\xFF', static_cast<char>(marker), 0, 0};
        PutBig16(s, 2, static_cast<int>(payload.size() + 2));
        return s + payload;
    };
    std::string frame("\x08\0\0\0\0\x01\x01\x11\x00", 9); // 8 bits, size, one component
    PutBig16(frame, 1, height);
    PutBig16(frame, 3, width);
    // DC table 0 holds one code, of one bit: "0" for a difference of nought.
    std::string table(18, '\0');
    table[1] = 1;
    // One block takes one bit: 20 x 10 pixels make 3 x 2 = 6 blocks, which fit in one byte of
    // zeros. Each difference is nought, so the picture is one even grey.
    const std::size_t blocks =
        static_cast<std::size_t>((width + 7) / 8) * static_cast<std::size_t>((height + 7) / 8);
    return "\xFF\xD8" + segment(0xDB, '\0' + std::string(64, '\x01')) + segment(0xC2, frame) +
           segment(0xC4, table) +
           segment(0xDA, std::string("\x01\x01\x00\x00\x00\x00", 6)) + // DC, first pass
           std::string((blocks + 7) / 8, '\0') + "\xFF\xD9";
}

std::string BmpHeadersOnly(int width, int height, int bits) {
    std::string out(54, '\0');
    out[0] = 'B';
    out[1] = 'M';
    // File size and data offset are both 54, the two headers of 14 and 40 bytes, so no pixel data
    // follow.
    Put32(out, 2, 54);
    Put32(out, 10, 54);
    Put32(out, 14, 40);
    Put32(out, 18, static_cast<std::uint32_t>(width));
    Put32(out, 22, static_cast<std::uint32_t>(height));
    Put16(out, 26, 1);
    Put16(out, 28, static_cast<std::uint16_t>(bits));
    return out;
}

std::string TopDown(const std::string& bmp24) {
    const Bmp24 g = Geometry(bmp24);
    std::string out = bmp24.substr(0, g.offset);
    // A negative height marks a file stored top row first, so the rows are then copied from last
    // to first.
    Put32(out, 22, static_cast<std::uint32_t>(-g.height));
    for (int row = g.height - 1; row >= 0; --row)
        out += bmp24.substr(g.offset + g.stride * static_cast<std::size_t>(row), g.stride);
    return out;
}

std::string As32Bit(const std::string& bmp24) {
    const Bmp24 g = Geometry(bmp24);
    std::string out = bmp24.substr(0, 54);
    Put32(out, 10, 54);
    Put16(out, 28, 32);
    // Four bytes a pixel need no row padding: 48 x 32 gives 6144 bytes and a file of 6198.
    const std::size_t size =
        4 * static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height);
    Put32(out, 34, static_cast<std::uint32_t>(size));
    Put32(out, 2, static_cast<std::uint32_t>(54 + size));
    for (int row = 0; row < g.height; ++row)
        for (int x = 0; x < g.width; ++x)
            out += bmp24.substr(g.offset + g.stride * static_cast<std::size_t>(row) +
                                    3 * static_cast<std::size_t>(x),
                                3) +
                   '\x00';
    return out;
}

std::string Rle4Blocks() {
    std::string pixels;
    for (int fileRow = 0; fileRow < 32; ++fileRow) { // bottom row first
        // File rows 0 to 15 are the lower half: (31 - 0) / 16 = 1, while row 16 gives 15 / 16 = 0.
        const int blockRow = (31 - fileRow) / 16;
        for (int block = 0; block < 3; ++block) {
            const int index = 3 * blockRow + block;
            pixels += '\x10';                          // 16 pixels of
            pixels += static_cast<char>(index * 0x11); // this index, twice a byte
        }
        pixels += std::string("\x00\x00", 2); // end of line
    }
    pixels += std::string("\x00\x01", 2); // end of picture
    // Headers and six palette entries take 78 bytes. Each row above takes 3 * 2 + 2 = 8, so with
    // the end mark pixels holds 258 bytes and the file 336.
    const std::size_t offset = 14 + 40 + 4 * 6;
    std::string out(offset, '\0');
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(offset + pixels.size()));
    Put32(out, 10, static_cast<std::uint32_t>(offset));
    Put32(out, 14, 40);
    Put32(out, 18, 48);
    Put32(out, 22, 32);
    Put16(out, 26, 1);
    Put16(out, 28, 4);
    Put32(out, 30, 2); // BI_RLE4
    Put32(out, 34, static_cast<std::uint32_t>(pixels.size()));
    Put32(out, 46, 6); // colours used
    for (std::size_t i = 0; i < 6; ++i) {
        out[54 + 4 * i] = static_cast<char>(BlockColours[i].B);
        out[55 + 4 * i] = static_cast<char>(BlockColours[i].G);
        out[56 + 4 * i] = static_cast<char>(BlockColours[i].R);
    }
    return out + pixels;
}

// Returns the first difference as text, or an empty string for a match. The rectangle r has to lie
// within whole, as rows and pixels are read at its offsets.
std::string PartDifference(const Image& part, const Image& whole, PictureRect r) {
    if (part.Width() != r.Width || part.Height() != r.Height)
        return "size " + std::to_string(part.Width()) + "x" + std::to_string(part.Height());
    for (int y = 0; y < r.Height; ++y) {
        // The row is compared at once, and single pixels are looked at just to name the one that
        // differs.
        if (std::memcmp(part.Row(y), whole.Row(r.Y + y) + 3 * static_cast<std::size_t>(r.X),
                        3 * static_cast<std::size_t>(r.Width)) != 0)
            for (int x = 0; x < r.Width; ++x)
                if (!(part.Pixel(x, y) == whole.Pixel(r.X + x, r.Y + y)))
                    return "pixel " + std::to_string(x) + "," + std::to_string(y);
        // Bytes behind the last pixel have to be zero, whatever whole holds there.
        for (std::size_t i = 3 * static_cast<std::size_t>(r.Width); i < part.Stride(); ++i)
            if (part.Row(y)[i] != 0)
                return "padding of row " + std::to_string(y);
    }
    if (part.HasAlpha() != whole.HasAlpha())
        return part.HasAlpha() ? "alpha where the whole picture has none" : "no alpha";
    for (int y = 0; part.HasAlpha() && y < r.Height; ++y)
        for (int x = 0; x < r.Width; ++x)
            if (part.Alpha(x, y) != whole.Alpha(r.X + x, r.Y + y))
                return "alpha of pixel " + std::to_string(x) + "," + std::to_string(y);
    return "";
}

} // namespace varonel::testing
