#include "platform/win32/Win32Pictures.h"

#include "pictures/BmpFile.h"
#include "pictures/OwnDecoders.h"
#include "pictures/PictureCheck.h"
#include "platform/win32/Win32Files.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace varonel::win32 {
namespace {

// The file read through the file API into memory of its own for checking its structure (the
// whole of a JPEG, the first PictureFile::HeadBytes of the others), and read in pieces after: no
// view of the file is ever mapped, so a file that another program cuts short or that a network
// drops while it is decoded is a read that fails, never a fault. Others may read it meanwhile
// but not change it through the system.
class ReadThroughFile final : public PictureFile {
public:
    bool Open(const std::wstring& path) {
        file_.Reset(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
        LARGE_INTEGER size{};
        // An empty file is no picture; the JPEG decoder's source takes a 32-bit size.
        if (!file_ || !::GetFileSizeEx(file_.Get(), &size) || size.QuadPart <= 0 ||
            size.QuadPart > MAXDWORD)
            return false;
        size_ = static_cast<std::uint64_t>(size.QuadPart);
        if (!Hold(std::min<std::uint64_t>(size_, HeadBytes)))
            return false;
        return !picture::NeedsWholeFile(bytes_) || Hold(size_);
    }
    std::string_view Bytes() const override { return bytes_; }
    std::uint64_t Size() const override { return size_; }
    void LetGoOfBytes() override { std::string().swap(bytes_); }
    // At `offset` whatever the file position is; the handle is synchronous.
    std::size_t Read(std::uint64_t offset, std::uint8_t* to, std::size_t size) const override {
        OVERLAPPED at{};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        const DWORD count = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
        return ::ReadFile(file_.Get(), to, count, &got, &at) ? got : 0;
    }

private:
    // The file's first `count` bytes in memory; false when they cannot all be read (the file
    // was cut short since it was measured, or is unreadable) or memory runs out.
    bool Hold(std::uint64_t count) {
        const std::size_t from = bytes_.size();
        try {
            bytes_.resize(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t done = from; done < bytes_.size();) {
            const std::size_t got = Read(
                done, reinterpret_cast<std::uint8_t*>(bytes_.data() + done), bytes_.size() - done);
            if (got == 0)
                return false;
            done += got;
        }
        return true;
    }

    FileHandle file_;
    std::uint64_t size_ = 0;
    std::string bytes_;
};

} // namespace

// Every format the program names goes to the program's own decoders, the same as the native
// build's, so that both builds show every picture with the same pixels.
std::optional<Picture> Win32Pictures::Open(const std::wstring& path) {
    auto file = std::make_unique<ReadThroughFile>();
    if (!file->Open(path))
        return std::nullopt;
    return OpenPictureFile(std::move(file));
}

bool Win32Pictures::SaveBmp(const std::wstring& path, const Image& image) {
    return ReplaceWholeFile(path,
                            [&image](const ByteSink& sink) { return bmp::Write(image, sink); });
}

bool Win32Pictures::SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) {
    if (!Inside(region, picture.Size()))
        return false;
    return ReplaceWholeFileAt(
        path, [&](const PlacedByteSink& sink) { return bmp::WriteDecoded(picture, region, sink); });
}

bool Win32Pictures::SaveBmp(const std::wstring& path, PictureSize size,
                            const bmp::PlacedRows& rows) {
    return ReplaceWholeFileAt(
        path, [&](const PlacedByteSink& sink) { return bmp::WritePlaced(size, rows, sink); });
}

} // namespace varonel::win32
