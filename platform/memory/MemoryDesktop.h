#pragma once
// In-memory desktop, dialogs, clock and pictures: they record what the program asked for and
// answer as the test arranged.

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Pictures.h"
#include "platform/memory/MemoryFiles.h"

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace varonel {

class MemoryDesktop final : public Desktop {
public:
    std::map<std::wstring, std::wstring> DesktopValues; // HKCU\Control Panel\Desktop
    std::optional<std::wstring> Background;             // what the Colors key yields
    ScreenSize Screen{1024, 768};
    // The monitors a test arranges; none means the one monitor of Screen's size.
    std::vector<Monitor> MonitorList;
    SystemVersion System{10, 0};
    std::wstring Wallpaper; // the last path registered, and what the desktop shows
    int WallpaperCalls = 0;
    std::vector<std::wstring> Log; // "Name=Text" per registry value, "wallpaper:path", "start:cmd"
    std::set<std::wstring> StartableCommands; // others fail to start
    std::vector<std::wstring> Started;
    std::vector<std::wstring> Opened; // "target|folder" per OpenWithShell

    void SetDesktopValues(const std::vector<RegistryText>& values) override {
        for (const auto& [name, text] : values) {
            DesktopValues[std::wstring(name)] = std::wstring(text);
            Log.push_back(std::wstring(name) + L"=" + std::wstring(text));
        }
    }
    std::optional<std::wstring> BackgroundColourText() override { return Background; }
    void SetWallpaper(const std::wstring& path) override {
        Wallpaper = path;
        ++WallpaperCalls;
        Log.push_back(L"wallpaper:" + path);
    }
    // Whatever Wallpaper holds: a test that sets it plays someone else changing the wallpaper.
    std::optional<std::wstring> CurrentWallpaper() override { return Wallpaper; }
    ScreenSize PrimaryScreen() override { return Screen; }
    std::vector<Monitor> Monitors() override {
        if (MonitorList.empty())
            return {{0, 0, Screen.Width, Screen.Height, true}};
        return MonitorList;
    }
    SystemVersion Version() override { return System; }
    bool StartCommand(const std::wstring& commandLine) override {
        Log.push_back(L"start:" + commandLine);
        if (!StartableCommands.contains(commandLine))
            return false;
        Started.push_back(commandLine);
        return true;
    }
    void OpenWithShell(const std::wstring& target, const std::wstring& folder) override {
        Opened.push_back(target + L"|" + folder);
    }
};

class MemoryDialogs final : public Dialogs {
public:
    struct Shown {
        std::wstring Text;
        MessageKind Kind;
    };
    std::vector<Shown> Messages;
    Answer Reply = Answer::Yes;       // for questions; other boxes answer Ok
    std::deque<Answer> Replies;       // answers to the next questions in order, before Reply
    std::function<void()> WhileShown; // runs while a box is "open", as events would
    struct Asked {
        std::wstring Prompt;
        std::wstring Initial;
    };
    std::vector<Asked> Inputs;
    // What the user confirms in the input boxes, in order; nothing is a cancel. An input box
    // with no reply left is cancelled.
    std::deque<std::optional<std::wstring>> InputReplies;

    Answer Message(std::wstring_view text, MessageKind kind) override {
        Messages.push_back({std::wstring(text), kind});
        if (WhileShown)
            WhileShown();
        if (kind != MessageKind::Question)
            return Answer::Ok;
        if (Replies.empty())
            return Reply;
        const Answer reply = Replies.front();
        Replies.pop_front();
        return reply;
    }
    std::optional<std::wstring> Input(std::wstring_view prompt,
                                      std::wstring_view initial) override {
        Inputs.push_back({std::wstring(prompt), std::wstring(initial)});
        if (WhileShown)
            WhileShown();
        if (InputReplies.empty())
            return std::nullopt;
        auto reply = std::move(InputReplies.front());
        InputReplies.pop_front();
        return reply;
    }
};

class MemoryClock final : public Clock {
public:
    LocalTime Time{2004, 5, 1, 13, 5, 9};
    std::deque<double> Fractions; // handed out in order; 0 once used up

    LocalTime Now() override { return Time; }
    double RandomFraction() override {
        if (Fractions.empty())
            return 0.0;
        const double r = Fractions.front();
        Fractions.pop_front();
        return r;
    }
};

// Pictures are files of the in-memory file system: uncompressed 24- and 32-bit BMPs, JPEGs
// decoded with libjpeg-turbo, and PNG, GIF and TIFF (OtherFormats.h).
class MemoryPictures final : public Pictures {
public:
    explicit MemoryPictures(MemoryFiles& files) : files_(files) {}

    std::optional<Picture> Open(const std::wstring& path) override;
    bool SaveBmp(const std::wstring& path, const Image& image) override;
    bool SaveBmp(const std::wstring& path, Picture& picture, PictureRect region) override;
    bool SaveBmp(const std::wstring& path, PictureSize size, const bmp::PlacedRows& rows) override;
    int Saves = 0;        // every write tried, either way
    int SavesInBands = 0; // those of them written band by band as decoded
    int Opened = 0;       // every Open, whether it found a picture or not

private:
    MemoryFiles& files_;
};

} // namespace varonel
