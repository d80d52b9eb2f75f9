#pragma once
// How the after-command's text is taken apart into the program to start and what it is given.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace varonel {

struct CommandToStart {
    std::wstring Program;     // the file to start, as found
    std::wstring CommandLine; // the program's path in quotes, then the arguments as typed
};

// Whether a text names an existing file, exactly as written.
using FileTest = std::function<bool(const std::wstring& path)>;
// The file that a program name starts as the system finds it (the name itself, or with ".exe";
// a name without a folder is looked for where programs are searched), or nothing.
using ProgramSearch = std::function<std::optional<std::wstring>(const std::wstring& name)>;

// The whole text, one pair of enclosing quotes taken off, is the program when it names a file:
// C:\my tools\mark.exe starts that file whether or not it was typed in quotes. Otherwise a
// quoted start is the program and the rest its arguments; an unquoted text is cut at a blank,
// the longest program that is found winning. A shorter part of a path that goes on past a
// blank is taken only when it names a file exactly as written: C:\my never starts C:\my.exe
// in place of C:\my tools\mark.exe, while C:\tools\mark /x starts C:\tools\mark.exe as the
// system would. Nothing when no program is found.
std::optional<CommandToStart> CommandToRun(std::wstring_view text, const FileTest& isFile,
                                           const ProgramSearch& search);

} // namespace varonel
