#pragma once
// The forms toolkit: what the program's windows are written against. The same window code runs
// on real Win32 controls and, in the native tests, on the in-memory backend.
//
// Pieces
//   Application (app.Os.ui)  the loaded forms, the message loop, deferred disposal.
//   Form                     one window. ListBox, Menu/MenuItem, Timer and TrayIcon are owned by
//                            a form and are created with it as their first argument.
//   Backend, peers           platform/ui/Peers.h: the native half; window code never sees it.
//
// Ownership and lifetime
//   - A window class holds its Form and its controls as members, the Form declared first; a
//     control never outlives its form, a form never outlives the Application.
//   - A Form is loaded at most once. Load marks it loaded and runs OnLoad; to open a window
//     again, make a new window object.
//   - Unload ends every native object of the form (its window, controls, timers, menus, a
//     shown tray icon); the C++ objects stay valid and inert until their owner destroys them.
//     Window code must not destroy a window object from inside one of that window's handlers:
//     hand it to Application::DisposeLater.
//
// Handlers
//   Handlers are std::function members (OnClick, OnTick, OnMouse, OnLoad, ...); an empty one
//   does nothing. They run on the one UI thread, one event at a time.
//   - Setting a control's selection from code runs its Click handler at once, inside the
//     setting call, before it returns: ListBox::SetListIndex, also to the same index or to -1.
//     A user's click runs the same handler exactly once; changes made from code never come
//     back through the native side as a second Click.
//   - Menu check marks and captions are plain state: setting them runs nothing. A menu item's
//     OnClick runs when the user chooses it from the menu that ShowPopup opened.
//   - Adding, removing and clearing list entries runs nothing.
//
// Unloading
//   Every way a form goes (code calling Unload, the user's close box, Windows ending the
//   session) runs OnQueryUnload(reason) and then OnUnload, exactly once, and nothing can
//   cancel it. From the moment its unload starts a form takes no user events. When the last
//   loaded form has unloaded, Application::Run returns and the program ends.
//
// Timers and the tray
//   - A timer ticks every Interval milliseconds while its form takes events; 0 stops it.
//   - A shown tray icon is added again whenever the notification area is rebuilt.
//   - Tray mouse events arrive as raw mouse message codes (513, 516, ...); the window decides.
//
// Re-entry
//   A modal message box or an open popup menu keeps handling messages, so a tick, a tray
//   event or a click can run while another handler is still running. The toolkit copes with
//   that (the popup menu cannot be opened twice; an unloaded form takes nothing); keeping the
//   program's own work from starting twice is the window's job.
//
// Growing the toolkit
//   A new control is a model class here (a Component, holding its state and its handlers, its
//   peer made through Backend, the user's actions coming in through a private events
//   interface), a peer interface and a Create function in Peers.h, a peer in win32/ui and one
//   in memory/ui with a NativeOf for the tests, and cases in tests/contract/UiContractTest.cpp.
//   The model decides what runs a handler: a check box's Value or an option button's
//   selection set from code runs its Click at once, as SetListIndex does. A modal form, the
//   wait pointer and file drops extend Form, Application and FormEvents the same way.

#include "platform/ui/Application.h"
#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/Menu.h"
#include "platform/ui/PictureControls.h"
#include "platform/ui/Timer.h"
#include "platform/ui/TrayIcon.h"
#include "platform/ui/Twips.h"
