#include "platform/win32/ui/Win32Drop.h"

#include <shellapi.h>

namespace varonel::win32 {
namespace {

FORMATETC FileListFormat() {
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool HasFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    return data && data->QueryGetData(&format) == S_OK;
}

} // namespace

std::optional<std::vector<std::wstring>> DroppedFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    STGMEDIUM received{};
    if (!data || data->GetData(&format, &received) != S_OK)
        return std::nullopt;
    const StorageMedium medium(received);
    std::optional<std::vector<std::wstring>> paths;
    if (medium.Get().tymed == TYMED_HGLOBAL && medium.Get().hGlobal) {
        const GlobalLockGuard locked(medium.Get().hGlobal);
        if (const auto drop = static_cast<HDROP>(locked.Get())) {
            paths.emplace();
            const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
            for (UINT i = 0; i < count; ++i) {
                const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
                std::wstring path(length + 1, L'\0');
                ::DragQueryFileW(drop, i, path.data(), length + 1);
                path.resize(length);
                paths->push_back(std::move(path));
            }
        }
    }
    return paths;
}

ComPtr<DropTarget> DropTarget::Register(HWND window, Sink sink) {
    auto target = std::make_shared<DropTarget>(std::move(sink));
    ComPtr<DropTarget> reference;
    target->self_ = target;
    target->AddRef();
    *reference.Put() = target.get();
    if (!window || ::RegisterDragDrop(window, target.get()) != S_OK)
        return {};
    target->window_ = window;
    return reference;
}

void DropTarget::Revoke() {
    sink_ = nullptr;
    if (window_)
        ::RevokeDragDrop(std::exchange(window_, nullptr));
}

HRESULT STDMETHODCALLTYPE DropTarget::QueryInterface(REFIID id, void** object) noexcept {
    if (!object)
        return E_POINTER;
    if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDropTarget)) {
        *object = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

ULONG STDMETHODCALLTYPE DropTarget::AddRef() noexcept {
    return ++references_;
}

ULONG STDMETHODCALLTYPE DropTarget::Release() noexcept {
    const ULONG left = --references_;
    if (left == 0) {
        // Destroys this object when `last` goes; nothing of it is touched afterwards.
        const auto last = std::move(self_);
    }
    return left;
}

HRESULT STDMETHODCALLTYPE DropTarget::DragEnter(IDataObject* data, DWORD, POINTL,
                                                DWORD* effect) noexcept {
    accepting_ = sink_ && HasFiles(data);
    if (effect)
        *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::DragOver(DWORD, POINTL, DWORD* effect) noexcept {
    if (effect)
        *effect = accepting_ ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    return S_OK;
}

HRESULT STDMETHODCALLTYPE DropTarget::DragLeave() noexcept {
    accepting_ = false;
    return S_OK;
}

// The data is read here, not trusted from DragEnter: a drop can come without one.
HRESULT STDMETHODCALLTYPE DropTarget::Drop(IDataObject* data, DWORD, POINTL,
                                           DWORD* effect) noexcept {
    accepting_ = false;
    const auto paths = sink_ ? DroppedFiles(data) : std::nullopt;
    if (effect)
        *effect = paths ? DROPEFFECT_COPY : DROPEFFECT_NONE;
    if (paths) {
        const Sink sink = sink_; // the handler may revoke this target
        sink(*paths);
    }
    return S_OK;
}

} // namespace varonel::win32
