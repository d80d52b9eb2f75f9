/*
 * Opens pictures by mapping their files into memory, and saves bitmaps through a temporary file
 * that is renamed over the target. The SaveBmp overloads share that replacement step and differ in
 * the bitmap writer they run: one appends its bytes in sequence, the others place theirs at given
 * offsets. Opening and saving both fill the same record, so its figures belong together when one
 * save follows one open.
 */
#include "bench/FilePictures.h"

#include "pictures/BmpFile.h"
#include "pictures/OwnDecoders.h"

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace varonel::bench {
namespace {

// Owns one file descriptor; copying is deleted so that it is never closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }
    // Closing reports a failed write that the file system held back until then.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    // Negative when the open failed or after Close, which makes the destructor leave it alone.
    int fd_;
};

// The file mapped read-only: the decoder reads it in place, as the Windows build does.
class MappedFile final : public PictureFile {
public:
    // An empty file counts as a failure, since mmap rejects a length of zero.
    bool Map(const std::string& path) {
        file_ = std::make_unique<Descriptor>(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat info {};
        if (file_->Get() < 0 || ::fstat(file_->Get(), &info) != 0 || info.st_size <= 0)
            return false;
        size_ = static_cast<std::size_t>(info.st_size);
        data_ = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, file_->Get(), 0);
        if (data_ == MAP_FAILED)
            return false;
        ::madvise(data_, size_, MADV_SEQUENTIAL);
        return true;
    }
    ~MappedFile() override { LetGoOfBytes(); }
    std::string_view Bytes() const override {
        return data_ == MAP_FAILED ? std::string_view{}
                                   : std::string_view{static_cast<const char*>(data_), size_};
    }
    // Any view handed out by Bytes dangles after this. Resetting to MAP_FAILED lets the destructor
    // call it again without unmapping twice.
    void LetGoOfBytes() override {
        if (data_ != MAP_FAILED)
            ::munmap(data_, size_);
        data_ = MAP_FAILED;
    }
    // Reads through the descriptor rather than the mapping, so it still works after LetGoOfBytes.
    // The count may be short, and 0 stands for both end of file and an error.
    std::size_t Read(std::uint64_t offset, std::uint8_t* to, std::size_t size) const override {
        const ssize_t got = ::pread(file_->Get(), to, size, static_cast<off_t>(offset));
        return got > 0 ? static_cast<std::size_t>(got) : 0;
    }

private:
    std::unique_ptr<Descriptor> file_;
    void* data_ = MAP_FAILED;
    std::size_t size_ = 0;
};

// A single write may accept only part of the data, so this goes on from where it stopped.
bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::write(fd, data, size);
        if (wrote <= 0)
            return false;
        data += wrote;
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Each call names its own offset and ignores the descriptor's position, so blocks may arrive in
// any order.
bool WriteAllAt(int fd, std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t wrote = ::pwrite(fd, data, size, static_cast<off_t>(offset));
        if (wrote <= 0)
            return false;
        data += wrote;
        offset += static_cast<std::uint64_t>(wrote);
        size -= static_cast<std::size_t>(wrote);
    }
    return true;
}

// Writes the new file beside `path` with `write`, given its descriptor, and moves it there.
template <typename Write>
bool ReplaceFile(const std::string& path, Write write) {
    // Lying in the target's own folder keeps the rename within one directory, and the old file
    // stays whole until then.
    const std::string temporary = path + ".~new";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const bool written = file.Get() >= 0 && write(file.Get());
    // Close comes first in the condition so that it runs even after a failed write, and its own
    // failure also stops the rename.
    if (!file.Close() || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::wstring Wide(const std::string& bytes) {
    std::wstring text;
    // Going through unsigned char keeps a byte such as 0xE9 at 0xE9 where char is signed, instead
    // of extending its sign.
    for (const char c : bytes)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

// Keeps the low byte of each character, so it undoes Wide but loses anything above 0xFF.
std::string Narrow(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

std::optional<Picture> FilePictures::Open(const std::wstring& path) {
    auto file = std::make_unique<MappedFile>();
    if (!file->Map(Narrow(path)))
        return std::nullopt;
    auto picture = OpenPictureFile(std::move(file));
    // Clears the sizes and the Streamed mark of an earlier save. A file that cannot be mapped
    // returns before this and leaves the old record standing.
    last_ = Record{};
    if (picture)
        last_.PictureBytes = Image::StrideOf(picture->Size().Width) *
                             static_cast<std::size_t>(picture->Size().Height);
    return picture;
}

// Leaves Streamed as it was, so it relies on Open having reset it. The sizes are recorded before
// writing and remain even if the save fails.
bool FilePictures::SaveBmp(const std::wstring& path, const Image& image) {
    last_.SavedWidth = image.Width();
    last_.SavedHeight = image.Height();
    last_.SavedBytes = image.SizeBytes();
    return ReplaceFile(Narrow(path), [&image](int fd) {
        return bmp::Write(image, [fd](const std::uint8_t* data, std::size_t size) {
            return WriteAll(fd, data, size);
        });
    });
}

// SavedBytes is what the region would take as an image in memory, worked out from its stride and
// height without allocating one.
bool FilePictures::SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) {
    last_.SavedWidth = region.Width;
    last_.SavedHeight = region.Height;
    last_.SavedBytes = Image::StrideOf(region.Width) * static_cast<std::size_t>(region.Height);
    last_.Streamed = true;
    return ReplaceFile(Narrow(path), [&](int fd) {
        return bmp::WriteDecoded(
            picture, region,
            [fd](std::uint64_t offset, const std::uint8_t* data, std::size_t size) {
                return WriteAllAt(fd, offset, data, size);
            });
    });
}

bool FilePictures::SaveBmp(const std::wstring& path, PictureSize size,
                           const bmp::PlacedRows& rows) {
    last_.SavedWidth = size.Width;
    last_.SavedHeight = size.Height;
    last_.SavedBytes = Image::StrideOf(size.Width) * static_cast<std::size_t>(size.Height);
    last_.Streamed = true;
    return ReplaceFile(Narrow(path), [&](int fd) {
        return bmp::WritePlaced(
            size, rows, [fd](std::uint64_t offset, const std::uint8_t* data, std::size_t count) {
                return WriteAllAt(fd, offset, data, count);
            });
    });
}

} // namespace varonel::bench
