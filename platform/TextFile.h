#pragma once
// The two forms of a text file of lines (a picture list), shared by both platform
// implementations. A file whose every line the ANSI code page holds is ANSI, as it always was;
// one holding a line the code page cannot hold is UTF-8, marked by EF BB BF at its start, so
// that any name the file system allows can be kept. Both forms end lines in CR LF.

#include "platform/Files.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace varonel::text {

inline constexpr std::string_view Utf8Mark = "\xEF\xBB\xBF";

// The longest path the system's wide file functions take, in UTF-16 units: a longer line can
// name no file, so it is passed over without being kept.
inline constexpr std::size_t LongestLine = 32767;

// UTF-8 of the text; nothing when it holds a lone surrogate or no character at all.
std::optional<std::string> EncodeUtf8(std::wstring_view text);

// The text of well-formed UTF-8; nothing for a malformed, overlong or cut sequence, an encoded
// surrogate or a value beyond U+10FFFF.
std::optional<std::wstring> DecodeUtf8(std::string_view bytes);

// The length of the text in UTF-16 units, as the wide system calls count it.
std::size_t Utf16Length(std::wstring_view text);

// Whether a text file can hold `text` exactly: in the ANSI code page or else in UTF-8.
bool IsStorable(std::wstring_view text);

// The file's bytes for `lines`, each followed by CR LF: ANSI when the code page holds every
// line, else the UTF-8 form. Unrepresentable (with the line) only for text neither can hold.
WriteResult EncodeLines(const std::vector<std::wstring>& lines, std::string& out);

// Splits a file's bytes, given in pieces of any size, into lines and hands each decoded line
// over: a line ends at CR LF or a lone CR (a lone LF stays in the line), a last line without
// line end counts. The form is told by the file's first bytes. Only one line is held at a time,
// and never more bytes than a line of LongestLine units can take: a longer line, and in the
// UTF-8 form a line that is no valid UTF-8, is no file's name and is not handed over.
class LineReader {
public:
    explicit LineReader(const LineVisitor& visit) : visit_(visit) {}

    // False once the visitor has asked to stop: the rest need not be read.
    bool Feed(std::string_view bytes);
    // The end of the file: the last line, and the form of a file shorter than the mark.
    void Finish();

private:
    enum class Form { Unknown, Ansi, Utf8 };

    bool Take(std::string_view bytes);
    bool EndLine();

    const LineVisitor& visit_;
    Form form_ = Form::Unknown;
    std::string start_; // the first bytes while the form is not yet known
    std::string line_;
    bool overlong_ = false;
    bool afterCr_ = false;
    bool stopped_ = false;
};

// The whole of a file's bytes through a LineReader.
void VisitLines(std::string_view bytes, const LineVisitor& visit);

} // namespace varonel::text
