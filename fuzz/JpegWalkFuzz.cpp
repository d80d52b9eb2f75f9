// The marker walk and the check made before any decoder, against libjpeg's own reading of the
// headers: whatever size libjpeg would go on to decode, the walk has seen and checked it.
#include "fuzz/Fuzz.h"
#include "fuzz/JpegHeader.h"
#include "pictures/Image.h"
#include "pictures/JpegFile.h"
#include "pictures/PictureCheck.h"

#include <optional>

namespace varonel::fuzz {
namespace {

bool Same(const jpeg::Frames& a, const jpeg::Frames& b) {
    return a.Whole == b.Whole && a.HasFrame == b.HasFrame && a.SizesFit == b.SizesFit &&
           a.ScansFilled == b.ScansFilled && a.Supported == b.Supported;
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
    if (const auto header = ReadJpegHeader(bytes); header && measurable)
        Require(frames.HasFrame && Image::CanHold(header->Width, header->Height),
                "a frame libjpeg reads was seen and is within the limit");
    return 0;
}
