// The BMP reader and writer: whatever the bytes, no fault; where a picture comes out, every way
// of reading it agrees, and writing it and reading it back gives the same pixels.
#include "fuzz/Fuzz.h"
#include "pictures/BmpFile.h"

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel;
    using namespace varonel::fuzz;
    const std::string_view bytes = Bytes(data, size);
    const auto claimed = bmp::ClaimedSize(bytes);
    const auto measured = bmp::Measure(bytes);
    // Large pictures are sound but slow to copy a few times over for every input.
    if (measured && std::int64_t{measured->Width} * measured->Height > (std::int64_t{1} << 22))
        return 0;
    const auto image = bmp::Decode(bytes);
    // Compressed rows are checked only as they are decoded.
    Require(!image || measured, "Measure and Decode agree on a picture");
    if (!image) {
        Require(!bmp::DecodeRegion(bytes, {0, 0, 1, 1}), "no part of a file Decode refuses");
        return 0;
    }
    Require(measured->Width == image->Width() && measured->Height == image->Height(),
            "Measure gives Decode's size");
    if (claimed)
        Require(claimed->Width == image->Width() && claimed->Height == image->Height(),
                "ClaimedSize gives Decode's size");
    const int w = image->Width();
    const int h = image->Height();
    for (const PictureRect r : {PictureRect{0, 0, w, h}, PictureRect{w - 1, h - 1, 1, 1},
                                PictureRect{w / 3, h / 2, (w + 1) / 2, (h + 2) / 3}}) {
        const auto part = bmp::DecodeRegion(bytes, r);
        Require(part && part->Width() == r.Width && part->Height() == r.Height,
                "a part inside the picture decodes");
        Require(SamePart(*part, *image, r), "a part is that part of the whole picture");
    }
    Require(!bmp::DecodeRegion(bytes, {0, 0, w + 1, h}), "no part beyond the picture");

    std::string written;
    bmp::Write(*image, [&written](const std::uint8_t* p, std::size_t n) {
        written.append(reinterpret_cast<const char*>(p), n);
        return true;
    });
    const auto again = bmp::Decode(written);
    Require(again && again->Width() == w && again->Height() == h &&
                std::memcmp(again->Row(0), image->Row(0), image->SizeBytes()) == 0,
            "a written picture reads back as it was, padding included");
    return 0;
}
