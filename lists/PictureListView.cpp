/*
 * Builds the view's controls in three steps and ties their events to the window's handlers. Each
 * step ends by trying to make the preview, which needs controls from all three, so the steps may
 * come in any order. The layout methods and AcceptDrops reach controls through optionals that are
 * not checked, so the steps they rely on must have been taken before.
 */
#include "lists/PictureListView.h"

namespace varonel {

// Members are built in their declared order, so the frame exists before the controls placed in it.
PictureListView::ListFrameControls::ListFrameControls(ui::Form& form, ui::ListStyle entries)
    : frame(form), cmbList(frame), lstFile(frame, entries), lstPath(frame, entries),
      lstWork(frame, ui::ListStyle::Sorted) {}

PictureListView::PreviewFrameControls::PreviewFrameControls(ui::Form& form)
    : fraImage(form), imgImage(fraImage), lblNo(fraImage), lblXYSize(fraImage) {}

PictureListView::PictureListView(ui::Form& form, PictureListInputs inputs, ui::ListStyle entries)
    : form_(form), inputs_(inputs), entries_(entries) {}

ui::Frame& PictureListView::MakeListFrame() {
    list_.emplace(form_, entries_);
    panel_.emplace(inputs_.panel, list_->cmbList, list_->lstFile, list_->lstPath);
    // The panel switches even when no OnSwitch is set. The handler is looked up at each click, so
    // the window may set it after this step. Capturing this means the view must not move while its
    // controls live.
    list_->cmbList.OnClick = [this] {
        const PicturePanel::Switched switched = panel_->SwitchList();
        if (OnSwitch)
            OnSwitch(switched);
    };
    MakePreviewWhenComplete();
    return list_->frame;
}

ui::Frame& PictureListView::MakePreviewFrame() {
    preview_.emplace(form_);
    preview_->imgImage.OnDblClick = [this] {
        if (OnViewer)
            OnViewer();
    };
    MakePreviewWhenComplete();
    return preview_->fraImage;
}

void PictureListView::MakeHiddenPicture() {
    picImage_.emplace(form_);
    MakePreviewWhenComplete();
}

void PictureListView::MakePreviewWhenComplete() {
    if (!list_ || !preview_ || !picImage_)
        return;
    shown_.emplace(inputs_.preview,
                   PreviewControls{preview_->imgImage, preview_->lblNo, preview_->lblXYSize,
                                   *picImage_, list_->lstFile, list_->lstPath});
}

void PictureListView::LayOutLists(int width, int fileHeight, int pathHeight, int workHeight) {
    // The three list boxes share one top left corner, and only lstFile is left visible.
    cmbList().Move(90, 180, width, 300);
    lstFile().Move(90, 510, width, fileHeight);
    lstPath().Move(90, 510, width, pathHeight);
    lstPath().SetVisible(false);
    lstWork().Move(90, 510, width, workHeight);
    lstWork().SetVisible(false);
}

void PictureListView::LayOutPreview() {
    // The qualifier picks the free function; without it the name would find this member, which
    // takes no arguments.
    varonel::LayOutPreview(imgImage(), lblNo(), lblXYSize());
}

void PictureListView::LayOutHiddenPicture(int left) {
    picImage().Move(left, 60, 0, 0);
    picImage().SetVisible(false);
}

void PictureListView::AcceptDrops(bool pathsToo, std::initializer_list<ui::Control*> others) {
    // Every target gets this same handler, which reads OnDrop only when files arrive.
    const auto dropped = [this](const std::vector<std::wstring>& paths) { Dropped(paths); };
    form_.AcceptDrops();
    form_.OnDrop = dropped;
    std::vector<ui::Control*> targets = {&fraImage(),  &imgImage(), &lblNo(),  &lblXYSize(),
                                         &ListFrame(), &cmbList(),  &lstFile()};
    if (pathsToo)
        targets.push_back(&lstPath());
    targets.insert(targets.end(), others);
    for (ui::Control* target : targets) {
        target->AcceptDrops();
        target->OnDrop = dropped;
    }
}

void PictureListView::Dropped(const std::vector<std::wstring>& paths) {
    if (OnDrop)
        OnDrop(paths);
}

} // namespace varonel
