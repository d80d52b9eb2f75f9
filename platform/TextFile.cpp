/*
 * Converts lines of text to and from the bytes of a list file, in ANSI or marked UTF-8.
 * EncodeLines tries the ANSI form first and starts over in UTF-8 when a line does not fit. For
 * reading, LineReader takes pieces through Feed, which settles the form and passes the bytes to
 * Take; Take cuts them at line ends, and EndLine decodes each line and calls the visitor. Finish
 * has to follow the last piece, or a last line without line end is lost. The reader holds the
 * visitor by reference, so the visitor must outlive it.
 */
#include "platform/TextFile.h"

#include "platform/Ansi.h"

namespace varonel::text {
namespace {

constexpr char32_t HighSurrogates = 0xD800, LowSurrogates = 0xDC00, PastSurrogates = 0xE000;
constexpr char32_t LastCodePoint = 0x10FFFF;

bool IsSurrogate(char32_t c) {
    return c >= HighSurrogates && c < PastSurrogates;
}

bool IsSupplementary(char32_t c) {
    return c >= 0x10000;
}

// No UTF-16 unit takes more than three bytes in UTF-8, nor more than two in the ANSI code page.
constexpr std::size_t LongestLineBytes = 3 * LongestLine;

// The caller has already refused surrogates and values past U+10FFFF. U+3042, for instance, takes
// the three-byte branch: E0 | 3, 80 | 1, 80 | 2, giving E3 81 82.
void AppendUtf8(char32_t c, std::string& out) {
    const auto byte = [&out](char32_t b) { out += static_cast<char>(b); };
    if (c < 0x80) {
        byte(c);
    } else if (c < 0x800) {
        byte(0xC0 | (c >> 6));
        byte(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        byte(0xE0 | (c >> 12));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    } else {
        byte(0xF0 | (c >> 18));
        byte(0x80 | ((c >> 12) & 0x3F));
        byte(0x80 | ((c >> 6) & 0x3F));
        byte(0x80 | (c & 0x3F));
    }
}

void AppendWide(char32_t c, std::wstring& out) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (c >= 0x10000) {
            c -= 0x10000;
            out += static_cast<wchar_t>(HighSurrogates + (c >> 10));
            out += static_cast<wchar_t>(LowSurrogates + (c & 0x3FF));
            return;
        }
    }
    out += static_cast<wchar_t>(c);
}

} // namespace

std::optional<std::string> EncodeUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (c >= HighSurrogates && c < LowSurrogates && i + 1 < text.size()) {
                const auto low = static_cast<char32_t>(text[i + 1]);
                if (low >= LowSurrogates && low < PastSurrogates) {
                    c = 0x10000 + ((c - HighSurrogates) << 10) + (low - LowSurrogates);
                    ++i;
                }
            }
        }
        // A half that found no partner above is still in the surrogate range and fails the whole
        // text. With a 32-bit wchar_t no halves are joined, so any surrogate fails.
        if (IsSurrogate(c) || c > LastCodePoint)
            return std::nullopt;
        AppendUtf8(c, out);
    }
    return out;
}

std::optional<std::wstring> DecodeUtf8(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        char32_t c = 0;
        char32_t least = 0; // the smallest value this length may carry: anything less is overlong
        if (lead < 0x80) {
            length = 1, c = lead;
        } else if (lead >= 0xC2 && lead < 0xE0) {
            length = 2, c = lead & 0x1F, least = 0x80;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3, c = lead & 0x0F, least = 0x800;
        } else if (lead >= 0xF0 && lead < 0xF5) {
            length = 4, c = lead & 0x07, least = 0x10000;
        } else {
            return std::nullopt; // a continuation byte, an overlong lead (C0, C1) or past F4
        }
        // i is below the size here, so the subtraction cannot wrap; a sequence cut off by the end
        // of the bytes is refused before its missing bytes are read.
        if (bytes.size() - i < length)
            return std::nullopt;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        // The lead byte alone does not settle validity: E0 80 80 decodes to 0, below 0x800, and F4
        // 90 80 80 to 0x110000, past the last code point.
        if (c < least || IsSurrogate(c) || c > LastCodePoint)
            return std::nullopt;
        AppendWide(c, out);
        i += length;
    }
    return out;
}

std::size_t Utf16Length(std::wstring_view text) {
    if constexpr (sizeof(wchar_t) == 2) {
        return text.size();
    } else {
        std::size_t units = 0;
        for (const wchar_t c : text)
            units += IsSupplementary(static_cast<char32_t>(c)) ? 2u : 1u;
        return units;
    }
}

bool IsStorable(std::wstring_view text) {
    return ansi::Encode(text) || EncodeUtf8(text);
}

WriteResult EncodeLines(const std::vector<std::wstring>& lines, std::string& out) {
    out.clear();
    // This variable does not hide the namespace: a name before "::" is looked up among namespaces
    // and types only.
    bool ansi = true;
    for (const auto& line : lines) {
        const auto bytes = ansi::Encode(line);
        if (!bytes) {
            ansi = false;
            break;
        }
        out += *bytes;
        out += "\r\n";
    }
    if (ansi)
        return {};
    // Replaces the ANSI bytes gathered before the line that did not fit. An empty list never gets
    // here and gives an empty file without a mark.
    out.assign(Utf8Mark);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto bytes = EncodeUtf8(lines[i]);
        if (!bytes) {
            out.clear();
            // The index is the zero-based position of the line that has no form; out is left
            // empty.
            return {WriteStatus::Unrepresentable, i};
        }
        out += *bytes;
        out += "\r\n";
    }
    return {};
}

bool LineReader::Feed(std::string_view bytes) {
    if (stopped_)
        return false;
    if (form_ == Form::Unknown) {
        // The mark may be spread over several pieces, so its bytes are gathered in start_ until
        // three are there.
        const std::size_t wanted = Utf8Mark.size() - start_.size();
        start_.append(bytes.substr(0, wanted));
        // remove_prefix beyond the view's size is undefined, while substr above clamps by itself;
        // hence the min.
        bytes.remove_prefix(std::min(wanted, bytes.size()));
        if (start_.size() < Utf8Mark.size())
            return true;
        form_ = start_ == Utf8Mark ? Form::Utf8 : Form::Ansi;
        // Without the mark the held bytes are text and go through first; a mark is simply dropped.
        if (form_ == Form::Ansi && !Take(start_))
            return false;
        start_.clear();
    }
    return Take(bytes);
}

bool LineReader::Take(std::string_view bytes) {
    std::size_t i = 0;
    // The CR that ended the last piece has already closed its line, so an LF opening this piece
    // belongs to it. An empty piece leaves the question open for the next one.
    if (afterCr_ && !bytes.empty()) {
        afterCr_ = false;
        if (bytes.front() == '\n')
            i = 1;
    }
    while (i < bytes.size()) {
        // Neither form has CR or LF inside a character: a byte search is safe.
        const std::size_t cr = bytes.find('\r', i);
        const std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
        if (!overlong_) {
            // The limit is 3 * 32767 = 98301 bytes. Past it the bytes held are given up and the
            // rest is skipped until the next CR, so memory stays bounded however long the line is.
            if (line_.size() + (end - i) > LongestLineBytes) {
                overlong_ = true;
                line_.clear();
                line_.shrink_to_fit();
            } else {
                line_.append(bytes.substr(i, end - i));
            }
        }
        if (cr == std::string_view::npos)
            return true;
        if (!EndLine())
            return false;
        i = cr + 1;
        if (i == bytes.size())
            afterCr_ = true;
        else if (bytes[i] == '\n')
            ++i;
    }
    return true;
}

bool LineReader::EndLine() {
    // The flag is cleared before anything else so that the next line starts afresh, whatever
    // becomes of this one.
    const bool overlong = overlong_;
    overlong_ = false;
    std::optional<std::wstring> decoded;
    if (!overlong)
        decoded = form_ == Form::Utf8 ? DecodeUtf8(line_) : std::optional(ansi::Decode(line_));
    line_.clear();
    // The byte limit alone is too loose: 40000 ASCII bytes pass it but make 40000 units. A line
    // that is dropped here does not stop the reading; only the visitor's false does.
    if (decoded && Utf16Length(*decoded) <= LongestLine && !visit_(*decoded)) {
        stopped_ = true;
        return false;
    }
    return true;
}

void LineReader::Finish() {
    if (stopped_)
        return;
    // Fewer bytes than the mark came in all, so they are plain text still waiting in start_.
    if (form_ == Form::Unknown) {
        form_ = Form::Ansi;
        if (!Take(start_))
            return;
    }
    // After a closing line end nothing is held, so no extra empty line is handed over.
    if (!line_.empty() || overlong_)
        EndLine();
    stopped_ = true;
}

void VisitLines(std::string_view bytes, const LineVisitor& visit) {
    LineReader reader(visit);
    if (reader.Feed(bytes))
        reader.Finish();
}

} // namespace varonel::text
