#include "platform/AnsiText.h"

#include "platform/Ansi.h"

namespace varonel::ansi {

void VisitLines(std::string_view bytes, const LineVisitor& visit) {
    std::size_t start = 0;
    while (start < bytes.size()) {
        // In code page 932 neither CR nor LF can be the second byte of a character, so a plain
        // byte search for CR is safe.
        const std::size_t cr = bytes.find('\r', start);
        const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
        if (!visit(Decode(bytes.substr(start, end - start))))
            return;
        if (cr == std::string_view::npos)
            return;
        start = cr + 1;
        if (start < bytes.size() && bytes[start] == '\n')
            ++start;
    }
}

WriteResult EncodeLines(const std::vector<std::wstring>& lines, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto bytes = Encode(lines[i]);
        if (!bytes)
            return {WriteStatus::Unrepresentable, i};
        out += *bytes;
        out += "\r\n";
    }
    return {};
}

std::string_view DropSplitCharacter(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const bool lead = IsLeadByte(static_cast<unsigned char>(bytes[i]));
        if (lead && i + 1 == bytes.size())
            return bytes.substr(0, i);
        i += lead ? 2 : 1;
    }
    return bytes;
}

} // namespace varonel::ansi
