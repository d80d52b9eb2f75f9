#pragma once
// Real files for the benchmark: a picture opened from disk with the program's own decoders, as
// both builds open JPEG, and the composed bitmap written to disk the way Win32Pictures writes
// it (beside its place, then moved there), with POSIX calls. The program's paths are wide text;
// the benchmark's carry one byte per character (see Wide and Narrow), so any byte string
// survives the round trip.

#include "pictures/Image.h"
#include "platform/Pictures.h"

#include <cstddef>
#include <optional>
#include <string>

namespace varonel::bench {

std::wstring Wide(const std::string& bytes);
std::string Narrow(const std::wstring& text);

class FilePictures final : public Pictures {
public:
    std::optional<Picture> Open(const std::wstring& path) override;
    // Unlike the Windows build, no flush to the disk before the move: the programs it is
    // compared with do not flush either.
    bool SaveBmp(const std::wstring& path, const Image& image) override;
    bool SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) override;
    bool SaveBmp(const std::wstring& path, PictureSize size, const bmp::PlacedRows& rows) override;

    // What the last change did: the sizes for the memory ratio.
    struct Record {
        std::size_t PictureBytes = 0; // the whole picture decoded, which no type holds
        int SavedWidth = 0;
        int SavedHeight = 0;
        std::size_t SavedBytes = 0;
        bool Streamed = false; // written band by band as decoded, no canvas
    };
    const Record& Last() const { return last_; }

private:
    Record last_;
};

} // namespace varonel::bench
