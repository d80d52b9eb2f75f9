#include "contract/UiFixture.h"
#include "platform/memory/ui/MemoryUi.h"

namespace varonel::testing {
namespace {

class MemoryUiFixture final : public UiFixture {
public:
    ui::Application& App() override { return app_; }

    void ClickEntry(ui::ListBox& list, int index) override { NativeOf(list).ClickEntry(index); }
    void PressCloseBox(ui::Form& form) override { NativeOf(form).Close(); }
    void TrayMouse(ui::TrayIcon& tray, int code) override { NativeOf(tray).Mouse(code); }
    void ArrangeNextPopup(ui::Menu& menu, std::optional<int> choice,
                          std::function<void()> whileOpen) override {
        auto& native = NativeOf(menu);
        native.WhileNextPopupOpen(std::move(whileOpen));
        if (choice)
            native.PickOnNextPopup(*choice);
    }

    void EndSession(ui::Form& form) override { NativeOf(form).EndSession(); }
    void LoseIconNatively(ui::TrayIcon&) override { backend_.DropAllIcons(); }
    void AnnounceNotificationArea(ui::Form&) override { backend_.AnnounceNotificationArea(); }
    void Post(std::function<void()> event) override { backend_.Post(std::move(event)); }
    void LetTimeRun(int milliseconds) override { backend_.LetTimeRun(milliseconds); }

    std::vector<std::wstring> NativeEntries(ui::ListBox& list) override {
        return NativeOf(list).Items();
    }
    int NativeCurrent(ui::ListBox& list) override { return NativeOf(list).Current(); }
    ui::MenuItemLook NativeItem(ui::Menu& menu, int index) override {
        return NativeOf(menu).Items().at(static_cast<std::size_t>(index));
    }
    bool NativeIconShown(ui::TrayIcon& tray) override { return NativeOf(tray).Shown(); }
    const void* NativeWindow(ui::Form& form) override { return &NativeOf(form); }
    bool WindowExists(const void* window) override {
        return static_cast<const MemoryForm*>(window)->Exists();
    }

private:
    MemoryBackend backend_;
    ui::Application app_{backend_};
};

} // namespace

std::unique_ptr<UiFixture> MakeUiFixture() {
    return std::make_unique<MemoryUiFixture>();
}

} // namespace varonel::testing
