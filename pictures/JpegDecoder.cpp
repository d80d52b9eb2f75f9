#include "pictures/JpegDecoder.h"

#include "pictures/Cmyk.h"
#include "pictures/ExifOrientation.h"
#include "pictures/JpegFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <cstring>
#include <jerror.h> // the code of a read error
#include <jpeglib.h>
#include <utility>
#include <vector>

namespace varonel::libjpeg {
namespace {

// Where libjpeg reads the file: piece by piece into a buffer of its own, so that no more of
// the file than a piece is held while it decodes. `manager` comes first: libjpeg hands it back
// to the callbacks, which find the rest from it.
struct Source {
    jpeg_source_mgr manager{};
    const PictureFile* file = nullptr;
    std::uint64_t size = 0;   // of the file, as it was checked
    std::uint64_t offset = 0; // of the next piece
    std::vector<std::uint8_t> buffer;
};

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the setjmp in Run. Everything that has to survive the jump lives in this object, outside
// Run's frame, so no C++ object is skipped over and nothing is left half-changed on the stack.
struct Decoder {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool created = false;
    Source source;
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

Source& SourceOf(j_decompress_ptr info) {
    return *reinterpret_cast<Source*>(info->src);
}

void Rewind(j_decompress_ptr) {}

boolean FillBuffer(j_decompress_ptr info) {
    Source& s = SourceOf(info);
    std::size_t got =
        s.offset < s.size ? s.file->Read(s.offset, s.buffer.data(), s.buffer.size()) : 0;
    if (got == 0 && s.offset < s.size) {
        // The file was checked whole, so it can only fail to be read.
        info->err->msg_code = JERR_FILE_READ;
        info->err->error_exit(reinterpret_cast<j_common_ptr>(info));
    }
    if (got == 0) {
        // Past the end, where a stream that was checked whole has no business: an end marker
        // ends the picture, as libjpeg's own memory source does.
        s.buffer[0] = 0xFF;
        s.buffer[1] = JPEG_EOI;
        got = 2;
    }
    s.offset += got;
    s.manager.next_input_byte = s.buffer.data();
    s.manager.bytes_in_buffer = got;
    return TRUE;
}

void Skip(j_decompress_ptr info, long count) {
    Source& s = SourceOf(info);
    if (count <= 0)
        return;
    const auto skipped = static_cast<std::size_t>(count);
    if (skipped <= s.manager.bytes_in_buffer) {
        s.manager.next_input_byte += skipped;
        s.manager.bytes_in_buffer -= skipped;
        return;
    }
    s.offset += skipped - s.manager.bytes_in_buffer;
    s.manager.bytes_in_buffer = 0;
}

void Open(Decoder& d, const PictureFile& file, std::uint64_t size) {
    jpeg_create_decompress(&d.info);
    d.created = true;
    // Beyond this the decoder fails instead of holding a progressive picture's coefficients.
    d.info.mem->max_memory_to_use = static_cast<long>(jpeg::MaxHeldBytes);
    constexpr std::size_t Piece = std::size_t{64} << 10;
    d.source.file = &file;
    d.source.size = size;
    d.source.buffer.resize(Piece);
    d.source.manager.init_source = Rewind;
    d.source.manager.fill_input_buffer = FillBuffer;
    d.source.manager.skip_input_data = Skip;
    d.source.manager.resync_to_restart = jpeg_resync_to_restart;
    d.source.manager.term_source = Rewind;
    d.info.src = &d.source.manager;
}

// `region` of the picture at 1 / `denominator` of its size `stored`, as the headers gave it
// when the file was opened.
bool Run(Decoder& d, const PictureFile& file, std::uint64_t fileSize, PictureSize stored,
         int denominator, PictureRect region, RowSink& sink) {
    Start(d);
    if (setjmp(d.failed))
        return false;
    Open(d, file, fileSize);
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK ||
        d.info.image_width != static_cast<JDIMENSION>(stored.Width) ||
        d.info.image_height != static_cast<JDIMENSION>(stored.Height))
        return false;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    // Smoothing estimates what a progressive file that ends early lacks from the neighbouring
    // blocks, which a part decoded alone does not have: without it a part is always the same
    // pixels as that part of the whole picture.
    d.info.do_block_smoothing = FALSE;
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
    JpegDecoder(std::unique_ptr<PictureFile> file, std::uint64_t fileSize, PictureSize size)
        : file_(std::move(file)), fileSize_(fileSize), size_(size) {}

    bool Decode(PictureRect region, RowSink& sink) override {
        Decoder d;
        return Run(d, *file_, fileSize_, size_, 1, region, sink);
    }
    std::optional<PictureSize> ReducedSize(int denominator) const override {
        return ReducedBy(size_, denominator);
    }
    bool DecodeReduced(int denominator, RowSink& sink) override {
        const PictureSize reduced = ReducedBy(size_, denominator);
        Decoder d;
        return Run(d, *file_, fileSize_, size_, denominator, {0, 0, reduced.Width, reduced.Height},
                   sink);
    }

private:
    std::unique_ptr<PictureFile> file_;
    std::uint64_t fileSize_;
    PictureSize size_;
};

} // namespace

std::optional<Picture> Open(std::unique_ptr<PictureFile> file) {
    const std::string_view bytes = file->Bytes();
    const auto size = jpeg::FrameSize(bytes);
    if (!size || !Image::CanHold(static_cast<std::uint64_t>(size->Width),
                                 static_cast<std::uint64_t>(size->Height)))
        return std::nullopt;
    const Orientation orientation = jpeg::ReadOrientation(bytes);
    // From here on the decoder reads the file in pieces.
    const std::uint64_t fileSize = bytes.size();
    file->LetGoOfBytes();
    return Picture(*size, orientation,
                   std::make_unique<JpegDecoder>(std::move(file), fileSize, *size));
}

} // namespace varonel::libjpeg
