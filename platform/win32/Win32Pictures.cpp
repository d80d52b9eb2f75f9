#include "platform/win32/Win32Pictures.h"

#include "pictures/BmpFile.h"
#include "pictures/OwnDecoders.h"
#include "pictures/PictureCheck.h"
#include "platform/win32/Win32Files.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <utility>

namespace varonel::win32 {
namespace {

// A JPEG read whole, kept with what tells the file's content apart: the viewer opens the picture
// that the preview opened a moment before, and reading its megabytes again would cost it more
// than anything but the decoding. Only the last one is kept, and only while the file is the same
// one (volume and file number), as long and last written at the same moment. A resident program
// keeps it for as long as it runs, so a file larger than a photo's few megabytes is not kept.
constexpr std::uint64_t KeptAtMost = std::uint64_t{16} << 20;

struct ReadWhole {
    std::wstring Path;
    BY_HANDLE_FILE_INFORMATION File{};
    std::shared_ptr<const std::string> Bytes;
};

bool SameContent(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow &&
           a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
           a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
           a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
}

// Pictures are opened on the window's thread and, read ahead, on one beside it.
std::mutex lastReadLock;
ReadWhole lastRead;

std::shared_ptr<const std::string> KeptBytesOf(const std::wstring& path,
                                               const BY_HANDLE_FILE_INFORMATION& file) {
    const std::lock_guard lock(lastReadLock);
    if (lastRead.Bytes && lastRead.Path == path && SameContent(lastRead.File, file))
        return lastRead.Bytes;
    return nullptr;
}

void Keep(const std::wstring& path, const BY_HANDLE_FILE_INFORMATION& file,
          std::shared_ptr<const std::string> bytes) {
    const std::lock_guard lock(lastReadLock);
    lastRead = ReadWhole{path, file, std::move(bytes)};
}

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
        BY_HANDLE_FILE_INFORMATION file{};
        if (!file_ || !::GetFileInformationByHandle(file_.Get(), &file))
            return false;
        size_ = (static_cast<std::uint64_t>(file.nFileSizeHigh) << 32) | file.nFileSizeLow;
        // An empty file is no picture; the JPEG decoder's source takes a 32-bit size.
        if (size_ == 0 || size_ > MAXDWORD)
            return false;
        std::string head;
        if (!Hold(head, std::min<std::uint64_t>(size_, HeadBytes)))
            return false;
        if (!picture::NeedsWholeFile(head)) {
            bytes_ = std::make_shared<const std::string>(std::move(head));
            return true;
        }
        if ((bytes_ = KeptBytesOf(path, file)))
            return true;
        if (!Hold(head, size_))
            return false;
        bytes_ = std::make_shared<const std::string>(std::move(head));
        if (size_ <= KeptAtMost)
            Keep(path, file, bytes_);
        return true;
    }
    std::string_view Bytes() const override {
        return bytes_ ? std::string_view(*bytes_) : std::string_view();
    }
    std::uint64_t Size() const override { return size_; }
    void LetGoOfBytes() override { bytes_.reset(); }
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
    // The file's first `count` bytes in `bytes`, which holds the first ones already; false when
    // they cannot all be read (the file was cut short since it was measured, or is unreadable)
    // or memory runs out.
    bool Hold(std::string& bytes, std::uint64_t count) const {
        const std::size_t from = bytes.size();
        try {
            bytes.resize(static_cast<std::size_t>(count));
        } catch (const std::bad_alloc&) {
            return false;
        }
        for (std::size_t done = from; done < bytes.size();) {
            const std::size_t got = Read(done, reinterpret_cast<std::uint8_t*>(bytes.data() + done),
                                         bytes.size() - done);
            if (got == 0)
                return false;
            done += got;
        }
        return true;
    }

    FileHandle file_;
    std::uint64_t size_ = 0;
    std::shared_ptr<const std::string> bytes_;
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
