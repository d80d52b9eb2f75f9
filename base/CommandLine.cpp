#include "base/CommandLine.h"

#include <vector>

namespace varonel {
namespace {

bool IsBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

std::wstring_view Trimmed(std::wstring_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

CommandToStart Started(const std::wstring& program, std::wstring_view arguments) {
    std::wstring line = L"\"" + program + L"\"";
    arguments = Trimmed(arguments);
    if (!arguments.empty())
        (line += L' ') += arguments;
    return {program, line};
}

bool HasFolder(std::wstring_view name) {
    return name.find_first_of(L"\\/:") != std::wstring_view::npos;
}

// Whether the text after a blank reads as the rest of a path that holds the blank, as
// "tools\mark.exe" of C:\my tools\mark.exe does: its first word goes on into a folder and is
// not a path of its own (a drive, a share or a quote starts an argument).
bool GoesOnAsAPath(std::wstring_view rest) {
    rest = Trimmed(rest);
    const std::wstring_view word = rest.substr(0, rest.find_first_of(L" \t"));
    if (word.find(L'\\') == std::wstring_view::npos)
        return false;
    const bool drive = word.size() >= 2 && word[1] == L':';
    return !drive && word.front() != L'\\' && word.front() != L'"';
}

} // namespace

std::optional<CommandToStart> CommandToRun(std::wstring_view text, const FileTest& isFile,
                                           const ProgramSearch& search) {
    text = Trimmed(text);
    if (text.empty())
        return std::nullopt;
    std::wstring_view whole = text;
    if (whole.size() >= 2 && whole.front() == L'"' && whole.back() == L'"')
        whole = whole.substr(1, whole.size() - 2);
    if (!whole.empty() && isFile(std::wstring(whole)))
        return Started(std::wstring(whole), {});

    if (text.front() == L'"') {
        const auto close = text.find(L'"', 1);
        const std::wstring name(
            text.substr(1, close == std::wstring_view::npos ? close : close - 1));
        const auto found = name.empty() ? std::nullopt : search(name);
        if (!found)
            return std::nullopt;
        return Started(*found, close == std::wstring_view::npos ? L"" : text.substr(close + 1));
    }

    // Where the program may end: before each run of blanks, and at the end.
    std::vector<std::size_t> ends;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (IsBlank(text[i]) && !IsBlank(text[i - 1]))
            ends.push_back(i);
    ends.push_back(text.size());
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        const std::wstring name(text.substr(0, *end));
        const bool shorter = *end < text.size();
        // The system would add ".exe" to C:\my of C:\my tools\mark.exe and start another program.
        if (shorter && HasFolder(name) && GoesOnAsAPath(text.substr(*end))) {
            if (isFile(name))
                return Started(name, text.substr(*end));
            continue;
        }
        if (const auto found = search(name))
            return Started(*found, text.substr(*end));
    }
    return std::nullopt;
}

} // namespace varonel
