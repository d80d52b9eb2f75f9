#pragma once
// The in-memory platform of the native tests: every service of platform/ without an OS.

#include "platform/Platform.h"
#include "platform/memory/MemoryDesktop.h"
#include "platform/memory/MemoryFiles.h"
#include "platform/memory/MemoryProfile.h"
#include "platform/memory/MemoryStartUpShortcut.h"
#include "platform/memory/MemoryThreads.h"
#include "platform/memory/ui/MemoryUi.h"

#include <string>

namespace varonel {

class MemoryProcess final : public Process {
public:
    bool OtherInstanceRunning = false;
    bool Claimed = false;
    std::wstring Folder = L"C:\\Varonel";
    std::wstring Arguments;

    bool ClaimSingleInstance() override {
        Claimed = !OtherInstanceRunning;
        return Claimed;
    }
    std::wstring ProgramFolder() override { return Folder; }
    std::wstring CommandLineArguments() override { return Arguments; }
};

struct MemoryPlatform {
    MemoryProcess process;
    MemoryFiles files;
    MemoryProfile profile{files};
    MemoryPictures pictures{files};
    MemoryDesktop desktop;
    MemoryDialogs dialogs;
    MemoryClock clock;
    MemoryBackend uiBackend;
    ui::Application ui{uiBackend};
    MemoryStartUpShortcut startUp;
    MemoryThreads threads;

    Platform Services() {
        return Platform{process, files, profile, pictures, desktop,
                        dialogs, clock, startUp, threads};
    }
};

} // namespace varonel
