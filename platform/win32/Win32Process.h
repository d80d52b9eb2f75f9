#pragma once
#include "platform/Process.h"
#include "platform/win32/Handles.h"

namespace varonel::win32 {

// The name of the marker that every running Varonel holds; a logon run and a run started by
// the user live in the same session, so the session-local namespace is the right one.
inline constexpr wchar_t SingleInstanceMarker[] = L"Local\\Varonel.SingleInstance";

class Win32Process final : public Process {
public:
    bool ClaimSingleInstance() override;
    std::wstring ProgramFolder() override;
    std::wstring CommandLineArguments() override;

private:
    KernelHandle marker_;
};

// The part of a command line after its first token (the program), by the system's quoting rule
// for that token, with the blanks before the arguments removed.
std::wstring ArgumentsOf(std::wstring_view commandLine);

} // namespace varonel::win32
