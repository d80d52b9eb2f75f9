#pragma once
// A data object holding a shell file list (CF_HDROP), as the shell hands one to a drop target,
// or, with no paths, a data object holding only text; and the drop of one on a drop target.

#include <cstring>
#include <optional>
#include <shlobj.h>
#include <string>
#include <vector>
#include <windows.h>

namespace varonel::testing {

// Stands for the source that keeps the memory of the media it hands out: the receiver gives
// each medium back through Release, and the memory stays to be looked at afterwards.
// COM objects end through Release, never by a delete through an interface pointer, so the
// interfaces' non-virtual destructors are safe here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class MediumKeeper final : public IUnknown {
public:
    ~MediumKeeper() {
        for (const HGLOBAL memory : kept_)
            ::GlobalFree(memory);
    }
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) noexcept override {
        *object = IsEqualIID(id, IID_IUnknown) ? this : nullptr;
        if (!*object)
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() noexcept override {
        return static_cast<ULONG>(++outstanding_);
    }
    ULONG STDMETHODCALLTYPE Release() noexcept override {
        return static_cast<ULONG>(--outstanding_);
    }

    void Keep(HGLOBAL memory) { kept_.push_back(memory); }
    // Media handed out and not yet given back: below zero when one was given back twice.
    long Outstanding() const { return outstanding_; }
    const std::vector<HGLOBAL>& Kept() const { return kept_; }

private:
    long outstanding_ = 0;
    std::vector<HGLOBAL> kept_;
};

class FileDropData final : public IDataObject {
public:
    explicit FileDropData(std::vector<std::wstring> paths) : paths_(std::move(paths)) {}
    // Text only, no file list.
    static FileDropData TextOnly() {
        FileDropData data({});
        data.files_ = false;
        return data;
    }
    // The list in the ANSI code page, as older sources write it, instead of UTF-16.
    static FileDropData InCodePage(std::vector<std::wstring> paths) {
        FileDropData data(std::move(paths));
        data.wide_ = false;
        return data;
    }
    // The media then come with `keeper` to release them instead of freeing their memory.
    void KeepMediaIn(MediumKeeper& keeper) { keeper_ = &keeper; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) noexcept override {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IDataObject)) {
            *object = static_cast<IDataObject*>(this);
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // On the test's stack: the count is not its owner.
    ULONG STDMETHODCALLTYPE AddRef() noexcept override { return 2; }
    ULONG STDMETHODCALLTYPE Release() noexcept override { return 1; }

    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) noexcept override {
        if (QueryGetData(format) != S_OK)
            return DV_E_FORMATETC;
        std::wstring list;
        for (const auto& path : paths_)
            list += path + L'\0';
        list += L'\0';
        std::string ansi;
        if (!wide_) {
            const int length = static_cast<int>(list.size());
            ansi.resize(static_cast<std::size_t>(length) * 2);
            ansi.resize(static_cast<std::size_t>(::WideCharToMultiByte(
                CP_ACP, 0, list.data(), length, ansi.data(), length * 2, nullptr, nullptr)));
        }
        const std::size_t listBytes = wide_ ? list.size() * sizeof(wchar_t) : ansi.size();
        const SIZE_T bytes = sizeof(DROPFILES) + listBytes;
        const HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
        auto* header = static_cast<DROPFILES*>(::GlobalLock(memory));
        header->pFiles = sizeof(DROPFILES);
        header->fWide = wide_ ? TRUE : FALSE;
        std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES),
                    wide_ ? static_cast<const void*>(list.data()) : ansi.data(), listBytes);
        ::GlobalUnlock(memory);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = memory;
        medium->pUnkForRelease = nullptr;
        if (keeper_) {
            keeper_->Keep(memory);
            keeper_->AddRef();
            medium->pUnkForRelease = keeper_;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) noexcept override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) noexcept override {
        const bool files = files_ && format && format->cfFormat == CF_HDROP &&
                           (format->tymed & TYMED_HGLOBAL) != 0;
        return files ? S_OK : DV_E_FORMATETC;
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) noexcept override {
        if (out)
            out->ptd = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) noexcept override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) noexcept override {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) noexcept override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) noexcept override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) noexcept override {
        return OLE_E_ADVISENOTSUPPORTED;
    }

private:
    std::vector<std::wstring> paths_;
    bool files_ = true;
    bool wide_ = true;
    MediumKeeper* keeper_ = nullptr;
};
#pragma GCC diagnostic pop

// What OLE does with a drop: the target hears of the drag entering, then of the drop. True when
// the target took the files.
inline bool DropOn(IDropTarget* target, const std::vector<std::wstring>& paths) {
    if (!target)
        return false;
    FileDropData data(paths);
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    target->DragEnter(&data, MK_LBUTTON, {10, 10}, &effect);
    if (effect == DROPEFFECT_NONE) {
        target->DragLeave();
        return false;
    }
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    target->Drop(&data, 0, {10, 10}, &effect);
    return effect == DROPEFFECT_COPY;
}

} // namespace varonel::testing
