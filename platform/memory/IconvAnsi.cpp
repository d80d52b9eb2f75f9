// Code page 932 for the native build, through glibc's iconv (its CP932 is the Windows table).
#include "platform/Ansi.h"

#include <cerrno>
#include <iconv.h>

namespace varonel::ansi {
namespace {

class Converter {
public:
    Converter(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
    ~Converter() {
        if (Valid())
            iconv_close(handle_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool Valid() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much as possible; returns false on an invalid or incomplete input sequence,
    // leaving `in`/`inLeft` at it.
    bool Run(char*& in, std::size_t& inLeft, std::string& out) {
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            char buffer[4096];
            char* dst = buffer;
            std::size_t dstLeft = sizeof buffer;
            const std::size_t rc = iconv(handle_, &in, &inLeft, &dst, &dstLeft);
            out.append(buffer, static_cast<std::size_t>(dst - buffer));
            if (rc == static_cast<std::size_t>(-1) && errno != E2BIG)
                return false;
        }
        return true;
    }

private:
    iconv_t handle_;
};

Converter& ToWide() {
    thread_local Converter converter("WCHAR_T", "CP932");
    return converter;
}

Converter& FromWide() {
    thread_local Converter converter("CP932", "WCHAR_T");
    return converter;
}

} // namespace

std::wstring Decode(std::string_view bytes) {
    std::string raw(bytes);
    char* in = raw.data();
    std::size_t left = raw.size();
    std::string wide;
    std::wstring result;
    while (true) {
        const bool complete = ToWide().Run(in, left, wide);
        result.append(reinterpret_cast<const wchar_t*>(wide.data()), wide.size() / sizeof(wchar_t));
        wide.clear();
        if (complete)
            return result;
        result += L'\uFFFD';
        ++in;
        --left;
    }
}

std::optional<std::string> Encode(std::wstring_view text) {
    std::wstring copy(text);
    char* in = reinterpret_cast<char*>(copy.data());
    std::size_t left = copy.size() * sizeof(wchar_t);
    std::string out;
    if (!FromWide().Run(in, left, out))
        return std::nullopt;
    // iconv writes a few characters as a look-alike of the code page's (U+00A5 as a backslash),
    // which reads back as another character; the system's conversion, asked for no best fit,
    // refuses those, and so does this.
    if (Decode(out) != text)
        return std::nullopt;
    return out;
}

bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

} // namespace varonel::ansi
