#pragma once
// Real files for the benchmark: a JPEG loaded from disk with the in-memory platform's decoder,
// and the composed bitmap written to disk the way Win32Pictures writes it (beside its place,
// then moved there), with POSIX calls. The program's paths are wide text; the benchmark's carry
// one byte per character (see Wide and Narrow), so any byte string survives the round trip.

#include "platform/Image.h"
#include "platform/Pictures.h"

#include <cstddef>
#include <optional>
#include <string>

namespace varonel::bench {

std::wstring Wide(const std::string& bytes);
std::string Narrow(const std::wstring& text);

class FilePictures final : public Pictures {
public:
    // Only JPEG files: the benchmark has no other kind, and a BMP loader would not be measured.
    std::optional<Image> Load(const std::wstring& path) override;
    std::optional<PictureSize> Measure(const std::wstring& path) override;
    std::optional<Image> LoadRegion(const std::wstring& path, PictureRect region) override;
    // Unlike the Windows build, no flush to the disk before the move: the programs it is
    // compared with do not flush either.
    bool SaveBmp(const std::wstring& path, const Image& image) override;

    // What the last load and save did: the sizes for the memory ratio, the times for the
    // breakdown of one composition.
    struct Record {
        // The whole decoded picture, the measure of memory the goals are set against, and what
        // was decoded of it.
        std::size_t PictureBytes = 0;
        std::size_t LoadedBytes = 0;
        int SavedWidth = 0;
        int SavedHeight = 0;
        std::size_t SavedBytes = 0;
        double LoadSeconds = 0;
        double SaveSeconds = 0;
    };
    const Record& Last() const { return last_; }

private:
    Record last_;
};

} // namespace varonel::bench
