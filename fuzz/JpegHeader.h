#pragma once
// libjpeg's own reading of a JPEG's headers, for checking the program's reading against it.

#include <csetjmp>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>
#include <optional>
#include <string_view>

namespace varonel::fuzz {

struct JpegHeader {
    std::uint64_t Width = 0;
    std::uint64_t Height = 0;
    bool Progressive = false;
};

namespace detail {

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

[[noreturn]] inline void Fail(j_common_ptr info) {
    std::longjmp(static_cast<HeaderReader*>(info->client_data)->failed, 1);
}

inline void Silent(j_common_ptr) {}

inline bool Read(HeaderReader& r, std::string_view bytes, JpegHeader& header) {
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
    header = {r.info.image_width, r.info.image_height, r.info.progressive_mode != 0};
    return true;
}

} // namespace detail

// The frame libjpeg would go on to decode; nothing where it refuses the headers.
inline std::optional<JpegHeader> ReadJpegHeader(std::string_view bytes) {
    detail::HeaderReader reader;
    JpegHeader header;
    if (!detail::Read(reader, bytes, header))
        return std::nullopt;
    return header;
}

} // namespace varonel::fuzz
