#include "platform/win32/Win32Process.h"

#include <string>
#include <utility>

namespace varonel::win32 {

bool Win32Process::ClaimSingleInstance() {
    KernelHandle marker(::CreateMutexW(nullptr, FALSE, SingleInstanceMarker));
    // Read before anything else runs: closing a marker held from before may change it.
    const bool heldElsewhere = marker && ::GetLastError() == ERROR_ALREADY_EXISTS;
    marker_ = std::move(marker);
    // Without a marker there is no telling; running beats refusing to start at all.
    return !heldElsewhere;
}

std::wstring Win32Process::ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    std::wstring folder = path.substr(0, path.rfind(L'\\'));
    if (!folder.empty() && folder.back() == L':')
        folder += L'\\'; // a drive root keeps its backslash
    return folder;
}

std::wstring ArgumentsOf(std::wstring_view commandLine) {
    // A quoted program ends at its closing quote, an unquoted one at the first blank.
    std::size_t i = 0;
    if (!commandLine.empty() && commandLine[0] == L'"') {
        const auto close = commandLine.find(L'"', 1);
        i = close == std::wstring_view::npos ? commandLine.size() : close + 1;
    } else {
        while (i < commandLine.size() && commandLine[i] != L' ' && commandLine[i] != L'\t')
            ++i;
    }
    while (i < commandLine.size() && (commandLine[i] == L' ' || commandLine[i] == L'\t'))
        ++i;
    return std::wstring(commandLine.substr(i));
}

std::wstring Win32Process::CommandLineArguments() {
    return ArgumentsOf(::GetCommandLineW());
}

} // namespace varonel::win32
