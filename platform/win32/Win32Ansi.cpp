// The system ANSI code page, through the system's own conversion tables.
#include "platform/Ansi.h"

#include <windows.h>

namespace varonel::ansi {
namespace {

// Converts one run of bytes; false when it holds an invalid sequence.
bool DecodeStrict(std::string_view bytes, std::wstring& out) {
    if (bytes.empty())
        return true;
    const int size = static_cast<int>(bytes.size());
    const int needed =
        ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (needed <= 0)
        return false;
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(needed));
    ::MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, bytes.data(), size, out.data() + start,
                          needed);
    return true;
}

} // namespace

std::wstring Decode(std::string_view bytes) {
    std::wstring text;
    if (DecodeStrict(bytes, text))
        return text;
    // Some byte is no character: go character by character and mark only the bad ones.
    text.clear();
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t length =
            IsLeadByte(static_cast<unsigned char>(bytes[i])) && i + 1 < bytes.size() ? 2 : 1;
        if (!DecodeStrict(bytes.substr(i, length), text))
            text += L'\uFFFD';
        i += length;
    }
    return text;
}

std::optional<std::string> Encode(std::wstring_view text) {
    if (text.empty())
        return std::string{};
    const int size = static_cast<int>(text.size());
    BOOL usedDefault = FALSE;
    const int needed = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size,
                                             nullptr, 0, nullptr, &usedDefault);
    if (needed <= 0 || usedDefault)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), size, bytes.data(), needed,
                          nullptr, &usedDefault);
    if (usedDefault)
        return std::nullopt;
    return bytes;
}

bool IsLeadByte(unsigned char byte) {
    return ::IsDBCSLeadByte(byte) != FALSE;
}

} // namespace varonel::ansi
