#pragma once
// OLE file drops: a drop target that takes the shell's file lists (CF_HDROP) and hands the
// paths on, in the order the data gives them. Anything else is refused while it is dragged.

#include "platform/win32/Handles.h"

#include <functional>
#include <memory>
#include <oleidl.h>
#include <optional>
#include <string>
#include <vector>

namespace varonel::win32 {

// The file paths in a data object, in its order; nothing when it carries no file list.
std::optional<std::vector<std::wstring>> DroppedFiles(IDataObject* data);

// COM objects end through Release, never by a delete through an interface pointer, so the
// interfaces' non-virtual destructors are safe here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class DropTarget final : public IDropTarget {
public:
    using Sink = std::function<void(const std::vector<std::wstring>&)>;

    // Registers a new target for `window`, joining `com` first; null when the system refuses
    // (no OLE on this thread). The caller's reference keeps it; Revoke ends the registration.
    static ComPtr<DropTarget> Register(ComApartment& com, HWND window, Sink sink);
    // Ends the registration and drops the sink: a drag still holding the target gets nothing.
    void Revoke();

    // The object lives as long as COM references it; make_shared needs this to be public.
    explicit DropTarget(Sink sink) : sink_(std::move(sink)) {}

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) noexcept override;
    ULONG STDMETHODCALLTYPE AddRef() noexcept override;
    ULONG STDMETHODCALLTYPE Release() noexcept override;
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keys, POINTL at,
                                        DWORD* effect) noexcept override;
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keys, POINTL at, DWORD* effect) noexcept override;
    HRESULT STDMETHODCALLTYPE DragLeave() noexcept override;
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keys, POINTL at,
                                   DWORD* effect) noexcept override;

private:
    // COM's count owns the object: the last Release lets go of this.
    std::shared_ptr<DropTarget> self_;
    ULONG references_ = 0;
    Sink sink_;
    HWND window_ = nullptr;
    bool accepting_ = false;
};
#pragma GCC diagnostic pop

} // namespace varonel::win32
