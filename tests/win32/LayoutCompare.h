#pragma once
// How a window's controls are checked against its design, in one place for the platform tests
// (which hold the controls) and the black-box runs (which see another program's window through
// window_info.exe): each designed place in twips from the form's client area, turned into
// pixels at the window's own DPI edge by edge as the toolkit turns them, against the rectangle
// the system gives the control.

#include <string>
#include <vector>
#include <windows.h>

namespace varonel::testing {

enum class Fit {
    Whole,   // left, top, width and height as designed
    NoSize,  // left and top: the control sizes itself to its content
    NoHeight // left, top and width: the system sets a drop-down list's height by its font
};

// The designed rectangle in the client area's pixels; a size the control takes by itself is
// the one it got.
RECT DesignedRect(int left, int top, int width, int height, int dpi, Fit fit, const RECT& got);

// "name: 12,34 200x25, designed 12,35 200x25"
std::string Describe(const std::string& name, const RECT& got, const RECT& want);

// One control of a layout, in the order the window makes its controls.
struct LayoutLine {
    std::string name;
    std::wstring kind;                            // the window class: Button, Static, ListBox, ...
    int left = 0, top = 0, width = 0, height = 0; // twips from the client area's corner
    Fit fit = Fit::Whole;
    bool hidden = false;
    bool checkText = false;
    std::wstring text;
};

// Lines "name|class|container|left|top|width|height|flags|text" in UTF-8: the place in twips
// relative to the container (the name of an earlier line, or - for the client area); flags
// "nosize" (Fit::NoSize), "noheight" (Fit::NoHeight), "hidden" (the control must be hidden;
// every other one must show); a text of "-" is not checked. Lines with fewer fields are
// skipped.
std::vector<LayoutLine> ParseLayout(const std::string& utf8);

// Every child window of `window`, by control id (the order the toolkit made them), against the
// layout in its order: place, class, visibility and text. One line per difference, and one
// for each control the layout lacks or holds beyond the window's.
std::vector<std::string> ChildMismatches(HWND window, const std::vector<LayoutLine>& layout);

} // namespace varonel::testing
