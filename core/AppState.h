#pragma once
// The program's shared state: one object, created at start and handed to every module.

#include "compose/Composition.h"
#include "core/Settings.h"
#include "platform/Platform.h"
#include "platform/ui/Application.h"

#include <optional>
#include <string>
#include <vector>

namespace varonel {

// What the wallpaper shows: the picture, and its display type and position codes as stored.
struct WallpaperChoice {
    std::wstring File;
    int Type = 0;
    int Point = 0;
    // With several monitors and Monitors 1: the pictures of the monitors after the primary, in
    // the order of their left edges, as the run chose them; empty, every monitor shows File.
    std::vector<std::wstring> OtherMonitorFiles;
};

// How a wallpaper change is made: where the bitmap goes, whether the desktop is told of it
// (MakeOnly 1: it is not) and the command started after it (empty: none).
struct WallpaperOptions {
    std::wstring Bitmap;
    int MakeOnly = 0;
    std::wstring AfterCommand;
};

// Integers are int: every value the settings accept fits in 16 bits, and wider arithmetic
// never wraps silently where sizes and offsets are derived from them.
struct AppState {
    std::wstring AppPath;            // the program's folder, always ending in a backslash
    std::wstring ExePath;            // AppPath + "Varonel.exe": what the Startup shortcut starts
    std::wstring IniPath;            // AppPath + "Varonel.Ini"
    std::wstring BmpPath;            // AppPath + "Varonel.Bmp"
    std::wstring ListName;           // file name of the current picture list, without folder
    std::wstring CurrentFile;        // full path of the picture the next composition uses
    int WallType = 0;                // display type code 0 to 8
    int WallPoint = 0;               // position code 0 to 8
    std::wstring AfterCommand;       // started after every wallpaper change; empty means none
    std::wstring LastChange;         // "YYYY/MM/DD HH:MM:SS" of the last change in resident mode
    int StartUpMode = 0;             // 0 no logon run, 1 list order, 2 random, 3 go resident
    int MakeOnly = 0;                // 1: compose the bitmap only, leave the desktop alone
    int Monitors = 0;                // 1: with several monitors, each shows a picture of its own
    int SwitchSeconds = 60;          // resident switching interval
    bool Resident = false;           // the tray window is loaded
    bool MainOpen = false;           // the main window is loaded
    bool ToldSettingsUnkept = false; // the main window has said Varonel.Ini is out of reach

    // What this run last wrote to BmpPath, and for which screen: a change of the screen has it
    // composed again. Nothing until a composition of this run was saved.
    struct Composition {
        CompositionRequest Request;
        ScreenSize Screen;
        std::vector<Monitor> Monitors;
        std::vector<std::wstring> OtherMonitorFiles;
    };
    std::optional<Composition> LastComposed;

    // Every monitor the same picture; a run that gives each its own adds them.
    WallpaperChoice Choice() const { return {CurrentFile, WallType, WallPoint, {}}; }
    WallpaperOptions Options() const { return {BmpPath, MakeOnly, AfterCommand}; }
};

struct App {
    App(const Platform& os, ui::Application& ui) : Os(os), Ui(ui) {}

    Platform Os;
    ui::Application& Ui; // the forms toolkit: platform/ui/Toolkit.h
    AppState State;

    // The settings file at IniPath: what the settings code takes instead of the whole program.
    SettingsFile Settings() const { return {Os.profile, State.IniPath}; }
};

} // namespace varonel
