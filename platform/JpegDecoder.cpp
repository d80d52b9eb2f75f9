#include "platform/JpegDecoder.h"

#include "platform/Cmyk.h"
#include "platform/ExifOrientation.h"
#include "platform/JpegFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <jpeglib.h>
#include <utility>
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
    std::vector<std::uint8_t> rows; // decoder rows that do not go straight to their places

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

// The size the decoder's scaling gives: each side divided and rounded up.
PictureSize ReducedBy(PictureSize size, int denominator) {
    return {(size.Width + denominator - 1) / denominator,
            (size.Height + denominator - 1) / denominator};
}

// Which rows and columns are wanted: `skip` is how many pixels of each row the decoder hands
// over lie left of the region.
struct Target {
    PictureRect region;
    std::size_t skip = 0;
};

constexpr int Batch = 16; // an MCU row at most; libjpeg fills fewer when it has fewer

// Rows go from the decoder to their places without a copy when they are whole rows of the
// region: the output colour space is the picture's byte order, so the decoder's colour
// conversion is the only pass over them. A narrower region goes through a batch of whole
// decoder rows.
bool ReadBgrRows(Decoder& d, const Target& t, RowSink& sink) {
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
        if (direct) {
            const int placed = sink.Place(done, count, rows);
            const int got = static_cast<int>(
                jpeg_read_scanlines(&d.info, rows, static_cast<JDIMENSION>(placed)));
            if (got == 0 || !sink.Filled(done, got))
                return false;
            done += got;
            continue;
        }
        for (int i = 0; i < count; ++i)
            rows[i] = d.rows.data() + rowBytes * static_cast<std::size_t>(i);
        const int got =
            static_cast<int>(jpeg_read_scanlines(&d.info, rows, static_cast<JDIMENSION>(count)));
        if (got == 0 || !HandRows(sink, done, got, [&](int i, std::uint8_t* to) {
                std::memcpy(to, rows[i] + from, bytes);
            }))
            return false;
        done += got;
    }
    return true;
}

bool ReadCmykRows(Decoder& d, const Target& t, RowSink& sink) {
    // The Adobe marker says the bytes are stored inverted.
    const bool inverted = d.info.saw_Adobe_marker;
    d.rows.resize(4 * static_cast<std::size_t>(d.info.output_width));
    JSAMPROW row = d.rows.data();
    for (int y = 0; y < t.region.Height; ++y)
        if (jpeg_read_scanlines(&d.info, &row, 1) != 1 ||
            !HandRows(sink, y, 1, [&](int, std::uint8_t* to) {
                cmyk::ToBgr(d.rows.data() + 4 * t.skip, to,
                            static_cast<std::size_t>(t.region.Width), inverted);
            }))
            return false;
    return true;
}

// The error handling. The setjmp that errors jump back to has to be in a frame that stays while
// libjpeg runs, so Run calls it itself, right after this.
void Start(Decoder& d) {
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = Fail;
    d.errors.output_message = Silent;
    d.info.client_data = &d;
}

void Open(Decoder& d, std::string_view bytes) {
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
}

// `region` of the picture at 1 / `denominator` of its size `stored`, as the headers gave it
// when the file was opened.
bool Run(Decoder& d, std::string_view bytes, PictureSize stored, int denominator,
         PictureRect region, RowSink& sink) {
    Start(d);
    if (setjmp(d.failed))
        return false;
    Open(d, bytes);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK ||
        d.info.image_width != static_cast<JDIMENSION>(stored.Width) ||
        d.info.image_height != static_cast<JDIMENSION>(stored.Height))
        return false;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    d.info.scale_num = 1;
    d.info.scale_denom = static_cast<unsigned>(denominator);
    jpeg_start_decompress(&d.info);
    const PictureSize size = ReducedBy(stored, denominator);
    if (d.info.output_width != static_cast<JDIMENSION>(size.Width) ||
        d.info.output_height != static_cast<JDIMENSION>(size.Height) || !Inside(region, size))
        return false;
    Target t;
    t.region = region;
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
    if (!(cmyk ? ReadCmykRows(d, t, sink) : ReadBgrRows(d, t, sink)))
        return false;
    // The rows below are skipped, not decoded; the stream has been checked whole beforehand.
    if (d.info.output_scanline < d.info.output_height)
        jpeg_skip_scanlines(&d.info, d.info.output_height - d.info.output_scanline);
    jpeg_finish_decompress(&d.info);
    return true;
}

class JpegDecoder final : public PictureDecoder {
public:
    JpegDecoder(std::unique_ptr<FileBytes> file, PictureSize size)
        : file_(std::move(file)), size_(size) {}

    bool Decode(PictureRect region, RowSink& sink) override {
        Decoder d;
        return Run(d, file_->Bytes(), size_, 1, region, sink);
    }
    std::optional<PictureSize> ReducedSize(int denominator) const override {
        return ReducedBy(size_, denominator);
    }
    bool DecodeReduced(int denominator, RowSink& sink) override {
        const PictureSize reduced = ReducedBy(size_, denominator);
        Decoder d;
        return Run(d, file_->Bytes(), size_, denominator, {0, 0, reduced.Width, reduced.Height},
                   sink);
    }

private:
    std::unique_ptr<FileBytes> file_;
    PictureSize size_;
};

} // namespace

std::optional<Picture> Open(std::unique_ptr<FileBytes> file) {
    const std::string_view bytes = file->Bytes();
    if (!jpeg::IsWhole(bytes))
        return std::nullopt;
    const auto size = jpeg::FrameSize(bytes);
    if (!size || !Image::CanHold(static_cast<std::uint64_t>(size->Width),
                                 static_cast<std::uint64_t>(size->Height)))
        return std::nullopt;
    const Orientation orientation = jpeg::ReadOrientation(bytes);
    return Picture(*size, orientation, std::make_unique<JpegDecoder>(std::move(file), *size));
}

} // namespace varonel::libjpeg
