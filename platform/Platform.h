#pragma once
// Every service of the operating system is reached through this bundle, so the program runs
// unchanged on the real Win32 implementation and on the in-memory one the tests use. The forms
// toolkit (platform/ui/) comes beside it, made over the same implementation's backend.

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/StartUpShortcut.h"
#include "platform/Threads.h"

namespace varonel {

struct Platform {
    Process& process;
    Files& files;
    Profile& profile;
    Pictures& pictures;
    Desktop& desktop;
    Dialogs& dialogs;
    Clock& clock;
    StartUpShortcut& startUp;
    Threads& threads;
};

} // namespace varonel
