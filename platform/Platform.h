#pragma once
// Everything outside the program's own logic is reached through this bundle, so the logic runs
// unchanged on the real Win32 implementation and on the in-memory one the tests use.

#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/Dialogs.h"
#include "platform/Files.h"
#include "platform/Pictures.h"
#include "platform/Process.h"
#include "platform/Profile.h"
#include "platform/StartUpShortcut.h"
#include "platform/ui/Application.h"

namespace varonel {

struct Platform {
    Process& process;
    Files& files;
    Profile& profile;
    Pictures& pictures;
    Desktop& desktop;
    Dialogs& dialogs;
    Clock& clock;
    ui::Application& ui; // the forms toolkit: platform/ui/Toolkit.h
    StartUpShortcut& startUp;
};

} // namespace varonel
