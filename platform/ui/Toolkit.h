#pragma once
// The forms toolkit: what the program's windows are written against. The same window code runs
// on real Win32 controls and, in the native tests, on the in-memory backend.
//
// Pieces
//   Application (app.Ui)  the loaded forms, the message loop, deferred disposal, the wait
//                            pointer (WaitPointer), the platform's collation, the program icon.
//   Form                     one window (Form.h). Everything a window owns is created with the
//                            form, or a frame of it, as its first argument:
//                              Control.h          Control (the common part), Frame
//                              Controls.h         Label, Button, OptionButton, CheckBox,
//                                                 TextBox
//                              ListBox.h          ListBox (single, extended or sorted),
//                                                 ComboBox (drop-down list)
//                              PictureControls.h  ImageBox (stretched), PictureBox (own size)
//                              Menu.h, Timer.h, TrayIcon.h
//   Dialogs (app.Os.dialogs) message boxes and the input box: platform/Dialogs.h.
//   Backend, peers           platform/ui/Peers.h: the native half; window code never sees it.
//
// How the controls are made
//   - Control holds what every control has: its place, visibility, the enabled state, the
//     focus and file drops. Each kind derives from ControlOf<Peer>, which makes the control's
//     peer through Backend together with the control, owns it and places it at once.
//   - Peer is ControlPeer for the kinds that need nothing more (frames, buttons, option
//     buttons, check boxes, text boxes), or the peer interface of the kind: LabelPeer,
//     ListPeer, PicturePeer. Those hand out their common part through Common(); no peer
//     interface derives from another.
//   - CaptionedControl<Peer> is the caption of labels, buttons, option buttons and check
//     boxes, kept once for the four.
//   - ListControl is what list boxes and drop-down lists share: the entries, the current
//     entry, the selection, and the rules for adding, removing and clearing entries, written
//     once. ListBox makes the selection public and adds updates and double clicks; ComboBox
//     adds nothing. Both follow the same contract cases.
//
// Ownership and lifetime
//   - A window class holds its Form and its controls as members, the Form declared first and
//     each frame before the controls inside it; a control never outlives its form, a form
//     never outlives the Application.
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
//   - Setting a control's selection or value from code runs its Click handler at once, inside
//     the setting call, before it returns, also when nothing changes: ListBox::SetListIndex and
//     SetSelected, ComboBox::SetListIndex (also to -1), OptionButton::SetValue(true),
//     CheckBox::SetValue. OptionButton::SetValue(false) runs nothing.
//   - A user's click or choice runs the same handler exactly once; changes made from code never
//     come back through the native side as a second Click. A click on the option button that
//     is already selected runs nothing.
//   - Menu check marks and captions, captions, texts (TextBox::SetText), pictures, places and
//     adding, removing and clearing list entries are plain state: setting them runs nothing.
//     A menu item's OnClick runs when the user chooses it from the menu that ShowPopup opened.
//   - TextBox::OnGotFocus and OnLostFocus run whenever the focus moves, SetFocus included.
//
// Forms
//   - The style (FormStyle) is fixed when the form is made: Hidden (the default: a tool
//     window never in the taskbar), Single (fixed, minimise button), Dialog (fixed, close box
//     only, not in the taskbar), Sizable. Every form carries the program's icon.
//   - Show shows a form modelessly. ShowModal disables every other loaded form, handles events
//     until the form is unloaded and returns after its unload steps ran, with the others
//     enabled again; the latest loaded visible form is its owner. Modal forms nest.
//   - OnResize runs at the first Show (before the form appears), when the user resizes,
//     minimises, maximises or restores it (for every step while the border is dragged), and
//     inside Move, SetSize and SetClientSize when they change the outer size of a shown form;
//     it may change the size again (the nested run happens inside).
//   - SetMinimumSize gives a form a smallest outer size: the user's drag stops there at every
//     step, so the window is never drawn smaller, and code asking for less gets it too. The
//     system still keeps a window within its largest tracking size (about the screen's).
//   - A maximised form's outer size (Width, Height) is the maximised one; Restore brings back
//     the size before.
//
// Geometry
//   - Places and sizes are in twips (1440 to the inch), converted to pixels at the window's
//     own DPI: 15 twips to a pixel at 96 DPI. A control's place is relative to its container:
//     the form's client area, or the frame it was made in (frames nest). When the window moves
//     to a display of another DPI, every control is placed again and auto-sized labels and
//     picture boxes are measured afresh.
//   - A form's Left, Top, Width and Height are its outer bounds; ClientWidth and ClientHeight
//     the area the controls are placed in. Windows take whole pixels: a value read back is the
//     pixel size in twips (6845 twips wide reads 6840 at 96 DPI).
//   - CenterOnScreen centres the outer bounds on the primary display, each direction by
//     itself; where the window is not smaller than the display it goes to the edge (0).
//   - A control shows while it and every frame around it are visible; Visible is its own
//     setting.
//
// Lists
//   - ListStyle::Extended: Shift and Ctrl select several entries; Selected, SetSelected and
//     SelCount give the selection; ListIndex is the entry with the focus. Every change the user
//     makes runs Click once. In a single-selection list the current entry is the selection.
//   - ListStyle::Sorted keeps the entries in Application::Collate order (the system's locale
//     collation without regard to case on Win32; a documented stand-in in memory); an entry
//     goes after those that collate equal, and AddItem's index is ignored.
//   - Fill many entries inside a ListBox::BeginUpdate scope: the list is painted once at its
//     end, and the expected count makes room once. AddItems adds many at once (a sorted list
//     sorts them in where adding them one by one would put them), RemoveItems takes out many
//     in one go and SetList changes one entry's text in place; the others keep their
//     selection and the current entry stays with its entry. None of them runs Click.
//   - A hidden list keeps its entries and selection; shown again it shows them.
//
// File drops
//   A form or control that calls AcceptDrops takes file lists dragged from the shell; its
//   OnDrop gets the full paths in the order the drop source gives them. Drops without a file
//   list are refused while dragged. A control that accepts drops without a handler takes them
//   and does nothing, so they do not fall through to the form.
//
// The wait pointer
//   While a WaitPointer lives, every window of the program shows the hourglass; nested scopes
//   are fine, the normal pointers (a label's IDC_UPARROW among them) come back with the last.
//
// Unloading
//   Every way a form goes (code calling Unload, the user's close box, Windows ending the
//   session) runs OnQueryUnload(reason) and then OnUnload, exactly once, and nothing can
//   cancel it. From the moment its unload starts a form takes no user events. When the last
//   loaded form has unloaded, Application::Run returns and the program ends.
//
// Display changes
//   A change of the display's resolution or of the primary monitor runs OnDisplayChange of every
//   form that takes events, hidden ones included; so does a form's move to a display of another
//   DPI, for that form. Changes come in bursts: whoever acts on them waits until they settle
//   (a timer restarted at each).
//
// Timers and the tray
//   - A timer ticks every Interval milliseconds while its form takes events; 0 stops it.
//   - A shown tray icon is added again whenever the notification area is rebuilt.
//   - Tray mouse events arrive as TrayMouse values (a move, a button going down or up, a
//     double click); the Win32 peer maps the system's messages to them. The window decides.
//
// Re-entry
//   A modal form, a modal message box, the input box or an open popup menu keeps handling
//   messages, so a tick, a tray event or a click can run while another handler is still
//   running. The toolkit copes with that (the popup menu cannot be opened twice; an unloaded
//   form takes nothing; the system gives disabled forms no input); keeping the program's own
//   work from starting twice is the window's job.
//
// Growing the toolkit
//   A new control is a model class (a ControlOf its peer, holding its state and its handlers,
//   the user's actions coming in through ControlEvents), a peer made by one of Backend's Create
//   functions in Peers.h (a new peer interface with Common() only when the kind needs
//   operations of its own), a peer in win32/ui and the memory record, and cases in
//   tests/contract. The model decides what runs a handler and keeps the state; peers mirror.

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
