// The marker walk and the check made before any decoder, against libjpeg's own reading of the
// headers: whatever size libjpeg would go on to decode, the walk has seen and checked it.
#include "fuzz/Fuzz.h"
#include "platform/Image.h"
#include "platform/JpegFile.h"
#include "platform/PictureCheck.h"

#include <csetjmp>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <optional>

namespace varonel::fuzz {
namespace {

struct HeaderReader {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    std::jmp_buf failed{};
    bool created = false;
    ~HeaderReader() {
        if (created)
            jpeg_destroy_decompress(&info);
    }
};

[[noreturn]] void Fail(j_common_ptr info) {
    std::longjmp(static_cast<HeaderReader*>(info->client_data)->failed, 1);
}

void Silent(j_common_ptr) {}

struct Size {
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
};

// Only the frame's size: nothing is decoded.
bool ReadWithLibjpeg(HeaderReader& r, std::string_view bytes, Size& size) {
    r.info.err = jpeg_std_error(&r.errors);
    r.errors.error_exit = Fail;
    r.errors.output_message = Silent;
    r.info.client_data = &r;
    if (setjmp(r.failed))
        return false;
    jpeg_create_decompress(&r.info);
    r.created = true;
    jpeg_mem_src(&r.info, reinterpret_cast<const unsigned char*>(bytes.data()),
                 static_cast<unsigned long>(bytes.size()));
    if (jpeg_read_header(&r.info, TRUE) != JPEG_HEADER_OK)
        return false;
    size = {r.info.image_width, r.info.image_height};
    return true;
}

bool Same(const jpeg::Frames& a, const jpeg::Frames& b) {
    return a.Whole == b.Whole && a.HasFrame == b.HasFrame && a.SizesFit == b.SizesFit &&
           a.ScansFilled == b.ScansFilled;
}

} // namespace
} // namespace varonel::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel;
    using namespace varonel::fuzz;
    const std::string_view bytes = Bytes(data, size);
    const jpeg::Frames frames = jpeg::Walk(bytes);
    Require(frames.Whole == jpeg::IsWhole(bytes), "IsWhole is the walk's answer");
    const bool measurable = picture::MayDecode(bytes, picture::Use::Size);
    const bool pixels = picture::MayDecode(bytes, picture::Use::Pixels);
    Require(!pixels || measurable, "what may be decoded may be measured");
    if (frames.Whole) {
        // Whatever follows the end marker is ignored: here the stream once more.
        const std::string followed = std::string(bytes) + std::string(bytes);
        Require(Same(jpeg::Walk(followed), frames), "bytes after the end marker change nothing");
    }
    if (!jpeg::LooksLikeJpeg(bytes))
        return 0;
    HeaderReader reader;
    Size read;
    if (ReadWithLibjpeg(reader, bytes, read) && measurable)
        Require(frames.HasFrame && Image::CanHold(read.Width, read.Height),
                "a frame libjpeg reads was seen and is within the limit");
    return 0;
}
