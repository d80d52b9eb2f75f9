#include "platform/win32/ui/Win32Drop.h"

#include "platform/Ansi.h"

#include <cstddef>
#include <cstring>
#include <shlobj.h>

namespace varonel::win32 {
namespace {

FORMATETC FileListFormat() {
    return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool HasFiles(IDataObject* data) {
    FORMATETC format = FileListFormat();
    return data && data->QueryGetData(&format) == S_OK;
}

// The names that follow the DROPFILES header, each ended by a null, the list by one more.
template <typename Char>
std::vector<std::basic_string<Char>> SplitNames(const std::byte* from, std::size_t bytes) {
    std::basic_string<Char> all(bytes / sizeof(Char), Char{});
    std::memcpy(all.data(), from, all.size() * sizeof(Char)); // the list need not be aligned
    std::vector<std::basic_string<Char>> names;
    for (std::size_t start = 0; start < all.size() && all[start] != Char{};) {
        std::size_t end = all.find(Char{}, start);
        if (end == all.npos)
            end = all.size();
        names.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Read in one pass, within the block's size: asking the system for the names one index at a
// time walks the list from its start for each, and for a few thousand files that costs more
// than everything else the drop does.
std::vector<std::wstring> FileNames(const std::byte* block, std::size_t size) {
    DROPFILES header{};
    if (size < sizeof header)
        return {};
    std::memcpy(&header, block, sizeof header);
    if (header.pFiles < sizeof header || header.pFiles >= size)
        return {};
    const std::byte* list = block + header.pFiles;
    const std::size_t bytes = size - header.pFiles;
    if (header.fWide)
        return SplitNames<wchar_t>(list, bytes);
    std::vector<std::wstring> names;
    for (const std::string& name : SplitNames<char>(list, bytes))
        names.push_back(ansi::Decode(name));
    return names;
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
        if (const auto* list = static_cast<const std::byte*>(locked.Get()))
            paths = FileNames(list, ::GlobalSize(medium.Get().hGlobal));
    }
    return paths;
}

ComPtr<DropTarget> DropTarget::Register(ComApartment& com, HWND window, Sink sink) {
    auto target = std::make_shared<DropTarget>(std::move(sink));
    ComPtr<DropTarget> reference;
    target->self_ = target;
    target->AddRef();
    *reference.Put() = target.get();
    if (!window || !com.Join() || ::RegisterDragDrop(window, target.get()) != S_OK)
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
