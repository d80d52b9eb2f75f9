#pragma once
// The desktop: its wallpaper settings in the registry, the wallpaper itself, the screen, and
// starting the user's after-command.

#include "pictures/Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varonel {

struct ScreenSize {
    int Width = 0;
    int Height = 0;
};

// A monitor's rectangle on the virtual screen, whose origin is the primary monitor's top-left
// corner: a monitor left of or above the primary has negative coordinates.
struct Monitor {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Primary = false;
    friend bool operator==(const Monitor&, const Monitor&) = default;
};

// The running Windows version as the system itself counts it (6.1 is Windows 7, 6.2 Windows 8,
// 10.0 Windows 10 and 11).
struct SystemVersion {
    int Major = 0;
    int Minor = 0;
    friend auto operator<=>(const SystemVersion&, const SystemVersion&) = default;
};

using RegistryText = std::pair<std::wstring_view, std::wstring_view>; // value name, text

class Desktop {
public:
    virtual ~Desktop() = default;

    // Opens HKEY_CURRENT_USER\Control Panel\Desktop (creating it if missing), sets each value
    // as REG_SZ in the order given, and closes the key. Results are not checked.
    virtual void SetDesktopValues(const std::vector<RegistryText>& values) = 0;

    // HKEY_CURRENT_USER\Control Panel\Colors "Background": the text before the first NUL.
    // Nothing when the key or value cannot be read, the value does not fit in 1024 bytes or
    // holds no NUL.
    virtual std::optional<std::wstring> BackgroundColourText() = 0;

    // SystemParametersInfoA(SPI_SETDESKWALLPAPER, 0, path, SPIF_UPDATEINIFILE | SPIF_SENDCHANGE).
    // The empty path removes the wallpaper.
    virtual void SetWallpaper(const std::wstring& path) = 0;

    // The path of the picture that the desktop shows now, whoever registered it
    // (SystemParametersInfo SPI_GETDESKWALLPAPER); empty when it shows none. Nothing when the
    // system does not say.
    virtual std::optional<std::wstring> CurrentWallpaper() = 0;

    // The primary screen in pixels.
    virtual ScreenSize PrimaryScreen() = 0;

    // Every monitor of the desktop (EnumDisplayMonitors), the primary first; at least one,
    // the primary screen at (0, 0), also when the system lists none.
    virtual std::vector<Monitor> Monitors() = 0;

    // The version of the running system, whatever compatibility the program's manifest claims.
    virtual SystemVersion Version() = 0;

    // Starts a command line as a new process, shown normally, not waited for. False when it
    // cannot be started.
    virtual bool StartCommand(const std::wstring& commandLine) = 0;

    // Opens a document or web address with the program the shell has for it
    // (ShellExecute "open", working folder `folder`). The result is not reported.
    virtual void OpenWithShell(const std::wstring& target, const std::wstring& folder) = 0;
};

} // namespace varonel
