#pragma once
// A list box with single selection: a list of texts and a current index.

#include "platform/ui/Form.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varonel::ui {

class ListBox final : public Component, private ListBoxEvents {
public:
    explicit ListBox(Form& owner);

    // Runs when the user makes an entry current and whenever code sets ListIndex (at once,
    // inside SetListIndex, also when the index does not change).
    std::function<void()> OnClick;

    void AddItem(std::wstring text);
    // Inserts before `index` (0 to ListCount); any other index is ignored. The current entry
    // stays current, so the current index moves down when the insert is at or above it.
    void AddItem(std::wstring text, int index);
    // Removing the current entry leaves no entry current. Runs no Click.
    void RemoveItem(int index);
    void Clear();

    int ListCount() const { return static_cast<int>(items_.size()); }
    // The entry's text; empty outside 0 to ListCount - 1.
    const std::wstring& List(int index) const;

    // -1 for none.
    int ListIndex() const { return index_; }
    // -1 to ListCount - 1; any other value is ignored and runs nothing.
    void SetListIndex(int index);
    // The current entry's text, empty when none.
    const std::wstring& Text() const { return List(index_); }

    bool Visible() const { return visible_; }
    void SetVisible(bool visible);

private:
    friend struct PeerAccess;

    void UserMadeCurrent(int index) override;
    void ReleaseNative() override { peer_->Release(); }

    std::unique_ptr<ListBoxPeer> peer_;
    std::vector<std::wstring> items_;
    int index_ = -1;
    bool visible_ = true;
};

} // namespace varonel::ui
