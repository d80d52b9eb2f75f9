#include "platform/memory/JpegDecoder.h"

#include "platform/Cmyk.h"
#include "platform/JpegFile.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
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
    std::vector<std::uint8_t> cmykRow;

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

// Rows go from the decoder into the picture without a copy: the output colour space is the
// picture's own byte order, so the decoder's colour conversion is the only pass over them.
void ReadBgrRows(Decoder& d) {
    constexpr int Batch = 16; // an MCU row at most; libjpeg fills fewer when it has fewer
    JSAMPROW rows[Batch];
    while (d.info.output_scanline < d.info.output_height) {
        const int first = static_cast<int>(d.info.output_scanline);
        const int count = std::min(Batch, static_cast<int>(d.info.output_height) - first);
        for (int i = 0; i < count; ++i)
            rows[i] = d.image->Row(first + i);
        jpeg_read_scanlines(&d.info, rows, static_cast<JDIMENSION>(count));
    }
}

void ReadCmykRows(Decoder& d) {
    // The Adobe marker says the bytes are stored inverted.
    const bool inverted = d.info.saw_Adobe_marker;
    JSAMPROW row = d.cmykRow.data();
    while (d.info.output_scanline < d.info.output_height) {
        const int y = static_cast<int>(d.info.output_scanline);
        jpeg_read_scanlines(&d.info, &row, 1);
        cmyk::ToBgr(d.cmykRow.data(), d.image->Row(y), d.info.output_width, inverted);
    }
}

bool Run(Decoder& d, std::string_view bytes) {
    d.info.err = jpeg_std_error(&d.errors);
    d.errors.error_exit = Fail;
    d.errors.output_message = Silent;
    d.info.client_data = &d;
    if (setjmp(d.failed))
        return false;
    jpeg_create_decompress(&d.info);
    d.created = true;
    jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&d.info, TRUE) != JPEG_HEADER_OK)
        return false;
    const bool cmyk = d.info.jpeg_color_space == JCS_CMYK || d.info.jpeg_color_space == JCS_YCCK;
    d.info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
    d.image = Image::Allocate(d.info.image_width, d.info.image_height);
    if (!d.image)
        return false;
    if (cmyk)
        d.cmykRow.resize(4 * static_cast<std::size_t>(d.info.image_width));
    jpeg_start_decompress(&d.info);
    if (d.info.output_width != d.info.image_width || d.info.output_height != d.info.image_height)
        return false;
    d.image->ClearPadding();
    if (cmyk)
        ReadCmykRows(d);
    else
        ReadBgrRows(d);
    jpeg_finish_decompress(&d.info);
    return true;
}

} // namespace

std::optional<Image> Decode(std::string_view bytes) {
    if (!jpeg::IsWhole(bytes))
        return std::nullopt;
    Decoder d;
    if (!Run(d, bytes))
        return std::nullopt;
    return std::move(d.image);
}

} // namespace varonel::libjpeg
