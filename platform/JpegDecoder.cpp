#include "platform/JpegDecoder.h"

#include "platform/Cmyk.h"
#include "platform/JpegFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <jpeglib.h>
#include <vector>

namespace varonel::libjpeg {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp in Run. Everything that has to survive the jump lives in this object, outside
// Run's frame, so no C++ object is skipped over and nothing is left half-changed on the stack.
struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool created = false;
    std::optional<Image> image;
    std::vector<std::uint8_t> rows; // decoder rows that are not the picture's own

    Decoder() = default;
    Decoder(const Decoder&) = delete;
    Decoder& operator=(const Decoder&) = delete;
    ~Decoder() {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

[[noreturn]] void Fail(j_common_ptr info) {
    // `errors` is the first thing libjpeg sees; the Decoder is found from its client_data.
    std::longjmp(static_cast<Decoder*>(info->client_data)->failed, 1);
}

void Silent(j_common_ptr) {} // warnings about damaged data are not printed

// Where the decoder's rows go: `skip` is how many pixels of each row the decoder hands over lie
// left of the region.
struct Target {
    PictureRect region;
    std::size_t skip = 0;
};

// Rows go from the decoder into the picture without a copy when they are the picture's own
// rows: the output colour space is the picture's byte order, so the decoder's colour conversion
// is the only pass over them. A narrower region goes through a batch of whole decoder rows.
void ReadBgrRows(Decoder& d, const Target& t) {
    constexpr int Batch = 16; // an MCU row at most; libjpeg fills fewer when it has fewer
    JSAMPROW rows[Batch];
    const bool direct =
        t.skip == 0 && d.info.output_width == static_cast<JDIMENSION>(t.region.Width);
    const std::size_t rowBytes = 3 * static_cast<std::size_t>(d.info.output_width);
    if (!direct)
        d.rows.resize(rowBytes * Batch);
    const std::size_t from = 3 * t.skip;
    const std::size_t bytes = 3 * static_cast<std::size_t>(t.region.Width);
    for (int done = 0; done < t.region.Height;) {
        const int count = std::min(Batch, t.region.Height - done);
        for (int i = 0; i < count; ++i)
            rows[i] = direct ? d.image->Row(done + i)
                             : d.rows.data() + rowBytes * static_cast<std::size_t>(i);
        const int got =
            static_cast<int>(jpeg_read_scanlines(&d.info, rows, static_cast<JDIMENSION>(count)));
        if (!direct)
            for (int i = 0; i < got; ++i)
                std::memcpy(d.image->Row(done + i), rows[i] + from, bytes);
        done += got;
    }
}

void ReadCmykRows(Decoder& d, const Target& t) {
    // The Adobe marker says the bytes are stored inverted.
    const bool inverted = d.info.saw_Adobe_marker;
    d.rows.resize(4 * static_cast<std::size_t>(d.info.output_width));
    JSAMPROW row = d.rows.data();
    for (int y = 0; y < t.region.Height; ++y) {
        jpeg_read_scanlines(&d.info, &row, 1);
        cmyk::ToBgr(d.rows.data() + 4 * t.skip, d.image->Row(y),
                    static_cast<JDIMENSION>(t.region.Width), inverted);
    }
}

// The error handling. The setjmp that errors jump back to has to be in a frame that stays while
// libjpeg runs, so each entry below calls it itself, right after this.
void Start(Decoder& d) {
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = Fail;
    d.errors.output_message = Silent;
    d.info.client_data = &d;
}

void Open(Decoder& d, std::string_view bytes) {
    jpeg_create_decompress(&d.info);
    d.created = true;
    // Beyond this the decoder fails instead of holding a progressive picture's coefficients.
    d.info.mem->max_memory_to_use = static_cast<long>(jpeg::MaxHeldBytes);
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
}

// `region` nothing for the whole picture.
bool Run(Decoder& d, std::string_view bytes, std::optional<PictureRect> region) {
    Start(d);
    if (setjmp(d.failed))
        return false;
    Open(d, bytes);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    // A picture too large to load stays too large however little of it is asked for.
    if (!Image::CanHold(d.info.image_width, d.info.image_height))
        return false;
    const PictureSize size{static_cast<int>(d.info.image_width),
                           static_cast<int>(d.info.image_height)};
    Target t;
    t.region = region.value_or(PictureRect{0, 0, size.Width, size.Height});
    if (!Inside(t.region, size))
        return false;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    // Smoothing estimates what a progressive file that ends early lacks from the neighbouring
    // blocks, which a part decoded alone does not have: without it a part is always the same
    // pixels as that part of the whole picture.
    d.info.do_block_smoothing = FALSE;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    d.image = Image::Allocate(static_cast<std::uint64_t>(t.region.Width),
                              static_cast<std::uint64_t>(t.region.Height));
    if (!d.image)
        return false;
    jpeg_start_decompress(&d.info);
    if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height)
        return false;
    d.image->ClearPadding();
    if (t.region.Width != size.Width) {
        // The decoder starts the columns at a block boundary at or left of the one asked for.
        // One more pixel each side keeps the smoothing of subsampled colour at the region's
        // edges the same as in the whole picture: it reads each pixel's neighbours, and at the
        // edge of what is decoded it has none. A very narrow crop would switch the decoder to
        // plain, unsmoothed upsampling, so the columns decoded are never fewer than MinColumns.
        constexpr int MinColumns = 32;
        int left = std::max(t.region.X - 1, 0);
        int right = std::min(t.region.X + t.region.Width + 1, size.Width);
        right = std::min(std::max(right, left + MinColumns), size.Width);
        left = std::max(std::min(left, right - MinColumns), 0);
        JDIMENSION x = static_cast<JDIMENSION>(left);
        JDIMENSION width = static_cast<JDIMENSION>(right - left);
        jpeg_crop_scanline(&d.info, &x, &width);
        t.skip = static_cast<std::size_t>(t.region.X) - x;
    }
    if (t.region.Y > 0 && jpeg_skip_scanlines(&d.info, static_cast<JDIMENSION>(t.region.Y)) !=
                              static_cast<JDIMENSION>(t.region.Y))
        return false;
    if (cmyk)
        ReadCmykRows(d, t);
    else
        ReadBgrRows(d, t);
    // The rows below are skipped, not decoded; the stream has been checked whole beforehand.
    if (d.info.output_scanline < d.info.output_height)
        jpeg_skip_scanlines(&d.info, d.info.output_height - d.info.output_scanline);
    jpeg_finish_decompress(&d.info);
    return true;
}

bool ReadSize(Decoder& d, std::string_view bytes, PictureSize& size) {
    Start(d);
    if (setjmp(d.failed))
        return false;
    Open(d, bytes);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK ||
        !Image::CanHold(d.info.image_width, d.info.image_height))
        return false;
    size = {static_cast<int>(d.info.image_width), static_cast<int>(d.info.image_height)};
    return true;
}

} // namespace

std::optional<Image> Decode(std::string_view bytes) {
    if (!jpeg::IsWhole(bytes))
        return std::nullopt;
    Decoder d;
    if (!Run(d, bytes, std::nullopt))
        return std::nullopt;
    return std::move(d.image);
}

std::optional<PictureSize> Measure(std::string_view bytes) {
    Decoder d;
    PictureSize size;
    if (!ReadSize(d, bytes, size))
        return std::nullopt;
    return size;
}

std::optional<Image> DecodeRegion(std::string_view bytes, PictureRect region) {
    if (!jpeg::IsWhole(bytes))
        return std::nullopt;
    Decoder d;
    if (!Run(d, bytes, region))
        return std::nullopt;
    return std::move(d.image);
}

} // namespace varonel::libjpeg
