#pragma once
#include "base/CommandLine.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/win32/Handles.h"

#include <optional>
#include <random>

namespace varonel::win32 {

// The program that StartCommand starts for the after-command's text and the command line it
// gives it, by the files that are there now; nothing when no program is found.
std::optional<CommandToStart> ResolveCommand(const std::wstring& commandLine);

class Win32Desktop final : public Desktop {
public:
    // The shell may hand what it opens to COM objects: `com` is joined before it is asked.
    explicit Win32Desktop(ComApartment& com) : com_(com) {}

    void SetDesktopValues(const std::vector<RegistryText>& values) override;
    std::optional<std::wstring> BackgroundColourText() override;
    void SetWallpaper(const std::wstring& path) override;
    std::optional<std::wstring> CurrentWallpaper() override;
    ScreenSize PrimaryScreen() override;
    std::vector<Monitor> Monitors() override;
    SystemVersion Version() override;
    bool StartCommand(const std::wstring& commandLine) override;
    void OpenWithShell(const std::wstring& target, const std::wstring& folder) override;

private:
    ComApartment& com_;
};

class Win32Dialogs final : public Dialogs {
public:
    Answer Message(std::wstring_view text, MessageKind kind) override;
    // A dialog made in memory (Win32InputBox.cpp): the system has no input box of its own.
    std::optional<std::wstring> Input(std::wstring_view prompt, std::wstring_view initial) override;
};

class Win32Clock final : public Clock {
public:
    Win32Clock();
    LocalTime Now() override;
    double RandomFraction() override;

private:
    std::mt19937_64 random_;
};

} // namespace varonel::win32
