#pragma once
// The settings window: the start-up option and the shortcut that carries it out at logon, the
// display type, position and list of the change-once logon run, make-only, and the command
// run after each change. Only the start-up option changes while it is open, and only in
// memory; every close, whichever way, writes everything and sets up the logon run. There is
// no cancel.

#include "core/AppState.h"
#include "platform/ui/Toolkit.h"

#include <array>
#include <string>
#include <vector>

namespace varonel {

class frmSet {
public:
    // `listNames`: the main window's list names, in its order.
    frmSet(App& app, std::vector<std::wstring> listNames);

    // Declared first: the form outlives everything it owns.
    ui::Form Form;
    ui::Frame fraStartUp1;
    ui::Label lblStartUp1;
    std::array<ui::OptionButton, 4> optStartUp; // index = start-up option
    ui::Frame fraStartUp2;
    ui::Label lblStartUp2;
    ui::ComboBox cmbType;
    ui::ComboBox cmbPoint;
    ui::ComboBox cmbList;
    ui::Frame fraEtc;
    ui::Label lblEtc;
    ui::CheckBox chkEtc1;
    ui::CheckBox chkEtc2;
    ui::TextBox txtEtc2;
    ui::Button cmdEnd;

private:
    void Layout();
    void Form_Load();
    void Form_QueryUnload();
    void optStartUp_Click(int index);
    void chkEtc2_Click() { txtEtc2.SetEnabled(chkEtc2.Value()); }

    App& app_;
    std::vector<std::wstring> listNames_;
};

} // namespace varonel
