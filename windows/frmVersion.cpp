/*
 * Fills a small dialog completely in its constructor, leaving only the centring to its load, and
 * hands the address label's own caption to the shell when that label is clicked.
 */
#include "windows/frmVersion.h"

#include "BuildSettings.h"

#include <memory>

namespace varonel {

frmVersion::frmVersion(App& app)
    : Form(app.Ui, ui::FormStyle::Dialog), picIcon(Form), lblName(Form), lblCopy(Form),
      lblURL(Form), app_(app) {
    Form.SetCaption(L"バージョン情報");
    // 298 x 80 pixels at 96 dots per inch.
    Form.SetSize(298 * 15, 80 * 15);
    picIcon.Move(60, 60, 0, 0);
    picIcon.SetPicture(app.Ui.ProgramIcon(32));
    // Tops step by 240 units, 16 pixels at the 15 units per pixel used above: 60, 300, 540.
    const struct {
        ui::Label& label;
        std::wstring text;
        int top;
    } lines[] = {{lblName, L"Varonel Version " + std::wstring(build::Version), 60},
                 {lblCopy, build::RightsNotice, 300},
                 {lblURL, build::MakerAddress, 540}};
    for (const auto& line : lines) {
        line.label.SetAutoSize(true);
        line.label.Move(720, line.top, 0, 0);
        line.label.SetCaption(line.text);
    }
    lblURL.SetForeColour({0, 0, 255});
    lblURL.SetUnderline(true);
    lblURL.SetPointer(ui::MousePointer::UpArrow);
    lblURL.OnClick = [this] { lblURL_Click(); };
    Form.OnLoad = [this] { Form.CenterOnScreen(); };
}

// The caption is both the text shown and the target opened, so wording added to it for display
// would change what the shell receives.
void frmVersion::lblURL_Click() {
    // The folder as the system reports it: without AppPath's trailing backslash but at a root.
    app_.Os.desktop.OpenWithShell(lblURL.Caption(), app_.Os.process.ProgramFolder());
}

} // namespace varonel
