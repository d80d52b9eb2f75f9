#pragma once
// The picture-list view that the main window and the list manager each hold: the list frame
// with the list names (cmbList), the entries' file names (lstFile) and full paths (lstPath) and
// a sorted scratch list (lstWork); the preview frame (fraImage) with the stretched picture
// (imgImage), the entry's place in the list (lblNo) and the picture's size (lblXYSize); the
// hidden picture that the viewer shows (picImage); and the panel and the preview over them.
// Choosing a list in cmbList switches the panel to it; what the switch gave, a double click on
// the picture and files dropped on the view go to the window, which decides what follows.

#include "lists/PicturePanel.h"
#include "lists/Preview.h"
#include "platform/ui/Toolkit.h"

#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace varonel {

struct PictureListInputs {
    PanelInputs panel;
    PreviewInputs preview;
};

class PictureListView {
public:
    // `entries`: how lstFile and lstPath select.
    PictureListView(ui::Form& form, PictureListInputs inputs, ui::ListStyle entries);

    // The controls are made in three steps, each taken once, where the window makes them among
    // its own: the order controls are made in is their order on the form (the tab order, the
    // system's ids), which each window keeps. The frame steps give the frame, for the window's
    // own controls inside it. The controls below are there once their step was taken.
    ui::Frame& MakeListFrame();
    ui::Frame& MakePreviewFrame();
    void MakeHiddenPicture();

    // Places the list frame's controls for lists `width` twips wide, lstFile, lstPath and
    // lstWork each at its height, lstPath and lstWork hidden.
    void LayOutLists(int width, int fileHeight, int pathHeight, int workHeight);
    // Places the preview frame's controls, the labels showing what an empty list shows.
    void LayOutPreview();
    // picImage stays hidden, at `left` and 60 twips from the form's top.
    void LayOutHiddenPicture(int left);

    // The form, every part of the view but lstWork, picImage and, unless `pathsToo`, lstPath
    // (which the window may never show), and the window's `others` take drops for OnDrop.
    void AcceptDrops(bool pathsToo, std::initializer_list<ui::Control*> others);

    // After a choice in cmbList: what the panel's switch gave.
    std::function<void(PicturePanel::Switched)> OnSwitch;
    // A double click on imgImage: the window opens the viewer.
    std::function<void()> OnViewer;
    // Files dropped on a part of the view.
    ui::DropHandler OnDrop;

    ui::Frame& ListFrame() { return list_->frame; }
    ui::ComboBox& cmbList() { return list_->cmbList; }
    ui::ListBox& lstFile() { return list_->lstFile; }
    ui::ListBox& lstPath() { return list_->lstPath; }
    ui::ListBox& lstWork() { return list_->lstWork; }
    ui::Frame& fraImage() { return preview_->fraImage; }
    ui::ImageBox& imgImage() { return preview_->imgImage; }
    ui::Label& lblNo() { return preview_->lblNo; }
    ui::Label& lblXYSize() { return preview_->lblXYSize; }
    ui::PictureBox& picImage() { return *picImage_; }

    PicturePanel& panel() { return *panel_; }
    Preview& preview() { return *shown_; }

private:
    struct ListFrameControls {
        ListFrameControls(ui::Form& form, ui::ListStyle entries);
        ui::Frame frame;
        ui::ComboBox cmbList;
        ui::ListBox lstFile;
        ui::ListBox lstPath;
        ui::ListBox lstWork;
    };
    struct PreviewFrameControls {
        explicit PreviewFrameControls(ui::Form& form);
        ui::Frame fraImage;
        ui::ImageBox imgImage;
        ui::Label lblNo;
        ui::Label lblXYSize;
    };

    // The preview, once all its controls are there.
    void MakePreviewWhenComplete();
    void Dropped(const std::vector<std::wstring>& paths);

    ui::Form& form_;
    PictureListInputs inputs_;
    ui::ListStyle entries_;
    std::optional<ListFrameControls> list_;
    std::optional<PreviewFrameControls> preview_;
    std::optional<ui::PictureBox> picImage_;
    std::optional<PicturePanel> panel_;
    std::optional<Preview> shown_;
};

} // namespace varonel
