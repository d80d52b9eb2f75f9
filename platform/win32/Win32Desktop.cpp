#include "platform/win32/Win32Desktop.h"

#include "base/CommandLine.h"
#include "platform/Ansi.h"
#include "platform/win32/Handles.h"

#include <algorithm>
#include <shellapi.h>
#include <string>

namespace varonel::win32 {
namespace {

// Query value, set value, create subkey, enumerate subkeys, notify, create link.
constexpr REGSAM DesktopKeyAccess = 0x3F;

bool IsFile(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Where CreateProcessW would look for a program named without a folder, and ".exe" added to a
// name without one.
std::optional<std::wstring> SearchProgram(const std::wstring& name) {
    std::wstring found(MAX_PATH, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        const DWORD length = ::SearchPathW(nullptr, name.c_str(), L".exe",
                                           static_cast<DWORD>(found.size()), found.data(), nullptr);
        if (length == 0)
            return std::nullopt;
        if (length < found.size()) {
            found.resize(length);
            return IsFile(found) ? std::optional(found) : std::nullopt;
        }
        found.assign(length, L'\0');
    }
    return std::nullopt;
}

} // namespace

std::optional<CommandToStart> ResolveCommand(const std::wstring& commandLine) {
    return CommandToRun(commandLine, IsFile, SearchProgram);
}

void Win32Desktop::SetDesktopValues(const std::vector<RegistryText>& values) {
    RegistryKey key;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, const_cast<char*>(""),
                          REG_OPTION_NON_VOLATILE, DesktopKeyAccess, nullptr, key.Put(),
                          nullptr) != ERROR_SUCCESS)
        return;
    for (const auto& [name, text] : values) {
        const auto ansiName = ansi::Encode(name);
        const auto ansiText = ansi::Encode(text);
        if (!ansiName || !ansiText)
            continue;
        ::RegSetValueExA(key.Get(), ansiName->c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(ansiText->c_str()),
                         static_cast<DWORD>(ansiText->size() + 1)); // the NUL counts
    }
}

std::optional<std::wstring> Win32Desktop::BackgroundColourText() {
    RegistryKey key;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, "Control Panel\\Colors", 0, DesktopKeyAccess,
                        key.Put()) != ERROR_SUCCESS)
        return std::nullopt;
    std::string buffer(1024, '\0');
    DWORD size = static_cast<DWORD>(buffer.size());
    if (::RegQueryValueExA(key.Get(), "Background", nullptr, nullptr,
                           reinterpret_cast<BYTE*>(buffer.data()), &size) != ERROR_SUCCESS)
        return std::nullopt;
    const auto nul = buffer.find('\0');
    if (nul == std::string::npos)
        return std::nullopt;
    return ansi::Decode(std::string_view(buffer).substr(0, nul));
}

void Win32Desktop::SetWallpaper(const std::wstring& path) {
    constexpr UINT Flags = SPIF_UPDATEINIFILE | SPIF_SENDCHANGE;
    // Wine's ANSI call keeps only the first 255 characters of the path and still succeeds.
    constexpr std::size_t LongestAnsiPath = 255;
    if (const auto ansiPath = ansi::Encode(path); ansiPath && ansiPath->size() <= LongestAnsiPath) {
        ::SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, const_cast<char*>(ansiPath->c_str()),
                                Flags);
        return;
    }
    // A program folder whose name the ANSI code page cannot hold, or one deep enough: the wide
    // call still works.
    ::SystemParametersInfoW(SPI_SETDESKWALLPAPER, 0, const_cast<wchar_t*>(path.c_str()), Flags);
}

std::optional<std::wstring> Win32Desktop::CurrentWallpaper() {
    // Read wide: the path is only compared, and a folder name that the ANSI code page cannot
    // hold comes back whole.
    std::wstring path(32768, L'\0');
    if (!::SystemParametersInfoW(SPI_GETDESKWALLPAPER, static_cast<UINT>(path.size()), path.data(),
                                 0))
        return std::nullopt;
    path.resize(path.find(L'\0'));
    return path;
}

ScreenSize Win32Desktop::PrimaryScreen() {
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info)) {
        const RECT& r = info.rcMonitor;
        reinterpret_cast<std::vector<Monitor>*>(list)->push_back(
            {r.left, r.top, r.right - r.left, r.bottom - r.top,
             (info.dwFlags & MONITORINFOF_PRIMARY) != 0});
    }
    return TRUE;
}

} // namespace

std::vector<Monitor> Win32Desktop::Monitors() {
    std::vector<Monitor> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    // The primary first; a list without one (or no list at all) is the primary screen alone.
    std::stable_partition(monitors.begin(), monitors.end(),
                          [](const Monitor& m) { return m.Primary; });
    if (monitors.empty() || !monitors.front().Primary) {
        const ScreenSize screen = PrimaryScreen();
        return {{0, 0, screen.Width, screen.Height, true}};
    }
    return monitors;
}

SystemVersion Win32Desktop::Version() {
    // GetVersionEx answers what the manifest claims compatibility with; ntdll's RtlGetVersion
    // answers the system's own version. ntdll is in every process, so nothing new is bound.
    using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    OSVERSIONINFOW info{};
    info.dwOSVersionInfoSize = sizeof info;
    if (const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll")) {
        const auto call = reinterpret_cast<RtlGetVersionCall>(
            reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
        if (call && call(&info) == 0)
            return {static_cast<int>(info.dwMajorVersion), static_cast<int>(info.dwMinorVersion)};
    }
    return {};
}

bool Win32Desktop::StartCommand(const std::wstring& commandLine) {
    // Named explicitly: left to itself, CreateProcessW tries C:\my.exe for C:\my tools\x.exe.
    const std::optional<CommandToStart> command = ResolveCommand(commandLine);
    if (!command)
        return false;
    std::wstring mutableLine = command->CommandLine; // CreateProcessW may write into it
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(command->Program.c_str(), mutableLine.data(), nullptr, nullptr, FALSE, 0,
                          nullptr, nullptr, &startup, &started))
        return false;
    // Its fate is not watched: both handles are let go of on the way out.
    const KernelHandle process(started.hProcess);
    const KernelHandle thread(started.hThread);
    return true;
}

void Win32Desktop::OpenWithShell(const std::wstring& target, const std::wstring& folder) {
    com_.Join(); // without it the shell still opens most things
    const auto ansiTarget = ansi::Encode(target);
    const auto ansiFolder = ansi::Encode(folder);
    if (ansiTarget && ansiFolder) {
        ::ShellExecuteA(::GetActiveWindow(), "open", ansiTarget->c_str(), "", ansiFolder->c_str(),
                        SW_SHOWNORMAL);
        return;
    }
    ::ShellExecuteW(::GetActiveWindow(), L"open", target.c_str(), L"", folder.c_str(),
                    SW_SHOWNORMAL);
}

Answer Win32Dialogs::Message(std::wstring_view text, MessageKind kind) {
    UINT style = MB_OK | MB_ICONINFORMATION;
    if (kind == MessageKind::Question)
        style = MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON1;
    else if (kind == MessageKind::Error)
        style = MB_OK | MB_ICONERROR;
    const std::wstring body(text);
    const int pressed = ::MessageBoxW(::GetActiveWindow(), body.c_str(), L"Varonel", style);
    if (kind != MessageKind::Question)
        return Answer::Ok;
    return pressed == IDYES ? Answer::Yes : Answer::No;
}

Win32Clock::Win32Clock() {
    LARGE_INTEGER counter{};
    ::QueryPerformanceCounter(&counter);
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    random_.seed(static_cast<std::uint64_t>(counter.QuadPart) ^
                 ((static_cast<std::uint64_t>(now.dwHighDateTime) << 32) | now.dwLowDateTime));
}

LocalTime Win32Clock::Now() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

double Win32Clock::RandomFraction() {
    // 53 random bits scaled into [0, 1): never 1 itself.
    return static_cast<double>(random_() >> 11) * 0x1.0p-53;
}

} // namespace varonel::win32
