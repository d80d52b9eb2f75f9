// Loading through the in-memory platform's pictures, the decoders both builds share behind the
// program's own checks: no fault, and the ways of asking for a picture agree.
#include "fuzz/Fuzz.h"
#include "pictures/JpegFile.h"
#include "platform/memory/MemoryPlatform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace varonel;
    using namespace varonel::fuzz;
    static MemoryFiles files;
    static MemoryPictures pictures{files};
    const std::wstring path = L"C:\\picture.jpg";
    files.Put(path, std::string(Bytes(data, size)));

    const auto measured = pictures.Measure(path);
    // Large pictures are sound but slow to decode several times for every input.
    if (measured && std::int64_t{measured->Width} * measured->Height > (std::int64_t{1} << 22))
        return 0;
    const auto whole = pictures.Load(path);
    const PictureRect corner{0, 0, 1, 1};
    if (!whole) {
        Require(!pictures.LoadRegion(path, corner), "no part of a picture Load refuses");
        if (measured)
            Require(!pictures.LoadRegion(path, {measured->Width - 1, measured->Height - 1, 1, 1}),
                    "no part of a picture Load refuses, at its other corner either");
        return 0;
    }
    Require(measured && measured->Width == whole->Width() && measured->Height == whole->Height(),
            "Measure gives Load's size");
    const int w = whole->Width();
    const int h = whole->Height();
    for (const PictureRect r : {corner, PictureRect{w - 1, h - 1, 1, 1},
                                PictureRect{w / 3, h / 2, (w + 1) / 2, (h + 2) / 3}}) {
        const auto part = pictures.LoadRegion(path, r);
        Require(part.has_value(), "a part of a picture Load gives decodes");
        Require(SamePart(*part, *whole, r), "a part is that part of the whole picture");
    }
    // Every format but JPEG (whose decoder scales with its own transform) reduces, where it
    // does, by keeping every eighth pixel of every eighth row.
    if (!jpeg::LooksLikeJpeg(Bytes(data, size))) {
        auto picture = pictures.Open(path);
        const PictureSize eighth{(w + 7) / 8, (h + 7) / 8};
        const auto reduced = picture ? picture->ReadCovering(eighth) : std::nullopt;
        Require(reduced && (reduced->Size() == eighth || reduced->Size() == whole->Size()),
                "a picture Load gives reduces, or comes whole");
        for (int y = 0; reduced->Size() == eighth && y < eighth.Height; ++y)
            for (int x = 0; x < eighth.Width; ++x)
                Require(reduced->Pixel(x, y) == whole->Pixel(8 * x, 8 * y),
                        "a reduced picture keeps every eighth pixel");
    }
    return 0;
}
