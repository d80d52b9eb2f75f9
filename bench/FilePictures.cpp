#include "bench/FilePictures.h"

#include "platform/BmpFile.h"
#include "platform/JpegDecoder.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace varonel::bench {
namespace {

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
    int fd_;
};

// The file mapped read-only: the decoder reads it in place, as the Windows build does.
class Mapping {
public:
    Mapping(const void* data, std::size_t size) : data_(data), size_(size) {}
    ~Mapping() {
        if (data_ != MAP_FAILED)
            ::munmap(const_cast<void*>(data_), size_);
    }
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    bool Ok() const { return data_ != MAP_FAILED; }
    std::string_view Bytes() const { return {static_cast<const char*>(data_), size_}; }

private:
    const void* data_;
    std::size_t size_;
};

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

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Hands the mapped file to `decode`; nothing when it cannot be mapped.
template <typename Decode>
auto WithJpegFile(const std::string& path, Decode decode) -> decltype(decode(std::string_view{})) {
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    struct stat info {};
    if (file.Get() < 0 || ::fstat(file.Get(), &info) != 0 || info.st_size <= 0)
        return std::nullopt;
    const auto size = static_cast<std::size_t>(info.st_size);
    const Mapping mapping(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, file.Get(), 0), size);
    if (!mapping.Ok())
        return std::nullopt;
    ::madvise(const_cast<char*>(mapping.Bytes().data()), size, MADV_SEQUENTIAL);
    return decode(mapping.Bytes());
}

bool SaveBmpFile(const std::string& path, const Image& image) {
    const std::string temporary = path + ".~new";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    const bool written =
        file.Get() >= 0 && bmp::Write(image, [&file](const std::uint8_t* data, std::size_t size) {
            return WriteAll(file.Get(), data, size);
        });
    if (!file.Close() || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace

std::wstring Wide(const std::string& bytes) {
    std::wstring text;
    for (const char c : bytes)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

std::string Narrow(const std::wstring& text) {
    std::string bytes;
    for (const wchar_t c : text)
        bytes.push_back(static_cast<char>(c));
    return bytes;
}

std::optional<Image> FilePictures::Load(const std::wstring& path) {
    const auto start = std::chrono::steady_clock::now();
    auto picture =
        WithJpegFile(Narrow(path), [](std::string_view bytes) { return libjpeg::Decode(bytes); });
    last_ = Record{};
    last_.PictureBytes = picture ? picture->SizeBytes() : 0;
    last_.LoadedBytes = last_.PictureBytes;
    last_.LoadSeconds = SecondsSince(start);
    return picture;
}

std::optional<PictureSize> FilePictures::Measure(const std::wstring& path) {
    const auto start = std::chrono::steady_clock::now();
    auto size =
        WithJpegFile(Narrow(path), [](std::string_view bytes) { return libjpeg::Measure(bytes); });
    last_ = Record{};
    if (size)
        last_.PictureBytes = Image::StrideOf(size->Width) * static_cast<std::size_t>(size->Height);
    last_.LoadSeconds = SecondsSince(start);
    return size;
}

std::optional<Image> FilePictures::LoadRegion(const std::wstring& path, PictureRect region) {
    const auto start = std::chrono::steady_clock::now();
    auto part = WithJpegFile(Narrow(path), [region](std::string_view bytes) {
        return libjpeg::DecodeRegion(bytes, region);
    });
    last_.LoadedBytes = part ? part->SizeBytes() : 0;
    last_.LoadSeconds += SecondsSince(start);
    return part;
}

bool FilePictures::SaveBmp(const std::wstring& path, const Image& image) {
    const auto start = std::chrono::steady_clock::now();
    const bool saved = SaveBmpFile(Narrow(path), image);
    last_.SavedWidth = image.Width();
    last_.SavedHeight = image.Height();
    last_.SavedBytes = image.SizeBytes();
    last_.SaveSeconds = SecondsSince(start);
    return saved;
}

} // namespace varonel::bench
