/*
 * Offers a linked control's address as an OLE drag: a subclass watches the control's left-button
 * press and moves, and once the pointer leaves the drag rectangle around the press it hands the
 * address to the dragging loop. StartedOle loads ole32 and starts it at the first drag. LinkData
 * gives the address as moveable global UTF-16 text in each format of LinkFormats, listed by
 * FormatList, while LinkSource decides when the drag drops or is cancelled. Counted gives all
 * three of them the reference counting that COM requires.
 */
#include "forms/win32/link_drag.h"

#include <commctrl.h>
#include <objbase.h>
#include <ole2.h>

#include <array>
#include <cstring>
#include <utility>

#include "forms/win32/system_library.h"
#include "forms/win32/text.h"

namespace vestora::win32 {
namespace {

struct Ole {
  decltype(&OleInitialize) initialize = nullptr;
  decltype(&DoDragDrop) doDragDrop = nullptr;
};

// OLE, loaded and started on the program's thread at the first drag; null when it cannot be.
const Ole* StartedOle() {
  // The pointers are set again on every try, so a failed load or start is tried afresh at the next
  // drag.
  static Ole ole;
  static bool started = false;
  if (!started) {
    HMODULE ole32 = LoadSystemLibrary(L"ole32.dll");
    ole.initialize = Lookup<decltype(&OleInitialize)>(ole32, "OleInitialize");
    ole.doDragDrop = Lookup<decltype(&DoDragDrop)>(ole32, "DoDragDrop");
    if (ole.initialize == nullptr || ole.doDragDrop == nullptr) return nullptr;
    // S_FALSE, meaning OLE had already been started on this thread, is not FAILED and counts as
    // started.
    if (FAILED(ole.initialize(nullptr))) return nullptr;
    started = true;
  }
  return &ole;
}

// The formats a dragged link offers, each as a global block of UTF-16 text.
std::array<FORMATETC, 2> LinkFormats() {
  const auto format = [](UINT id) {
    return FORMATETC{static_cast<CLIPFORMAT>(id), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  };
  return {format(CF_UNICODETEXT), format(RegisterClipboardFormatW(L"UniformResourceLocatorW"))};
}

// IUnknown for an object of one interface: counted, and deleted at its last Release.
template <typename Interface, const IID* kInterface>
class Counted : public Interface {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, *kInterface)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(++references_); }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = --references_;
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 protected:
  virtual ~Counted() = default;

 private:
  // It starts at one, so the creator holds a reference from new and must Release it.
  LONG references_ = 1;
};

class FormatList final : public Counted<IEnumFORMATETC, &IID_IEnumFORMATETC> {
 public:
  explicit FormatList(std::size_t next = 0) : next_(next) {}
  // For example, asking for 3 from the start copies both formats, sets fetched to 2 and answers
  // S_FALSE.
  HRESULT STDMETHODCALLTYPE Next(ULONG count, FORMATETC* formats, ULONG* fetched) override {
    const auto all = LinkFormats();
    ULONG given = 0;
    while (given < count && next_ < all.size()) formats[given++] = all[next_++];
    if (fetched != nullptr) *fetched = given;
    return given == count ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Skip(ULONG count) override {
    // A skip past the end leaves next_ beyond the list, so Next then gives nothing until Reset.
    next_ += count;
    return next_ <= LinkFormats().size() ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE Reset() override {
    next_ = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Clone(IEnumFORMATETC** copy) override {
    if (copy == nullptr) return E_POINTER;
    *copy = new FormatList(next_);
    return S_OK;
  }

 private:
  ~FormatList() override = default;
  std::size_t next_;
};

class LinkData final : public Counted<IDataObject, &IID_IDataObject> {
 public:
  explicit LinkData(std::wstring address) : address_(std::move(address)) {}
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    const HRESULT offered = QueryGetData(format);
    if (offered != S_OK) return offered;
    // Each offered format gets the same text, and a fresh block at each call; with pUnkForRelease
    // null the receiver frees it.
    HGLOBAL block = GlobalText(address_);
    if (block == nullptr) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    // The medium is checked before the format, so a request for another medium fails with
    // DV_E_TYMED whatever its format.
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    for (const FORMATETC& offered : LinkFormats()) {
      if (offered.cfFormat == format->cfFormat) return S_OK;
    }
    return DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // Clearing ptd leaves out usable even though the call fails.
    if (out != nullptr) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** list) override {
    if (list == nullptr) return E_POINTER;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    *list = new FormatList;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  ~LinkData() override = default;
  std::wstring address_;
};

class LinkSource final : public Counted<IDropSource, &IID_IDropSource> {
 public:
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Escape cancels the drag, and letting go of the left button drops.
    if (escape) return DRAGDROP_S_CANCEL;
    if ((keys & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  ~LinkSource() override = default;
};

// Where the left button went down on the control, while it is held; held as the subclass's data
// with the address.
struct Dragged {
  std::string address;
  bool pressed = false;
  POINT from{};
};

void DragOut(HWND control, const Dragged& dragged) {
  const Ole* ole = StartedOle();
  if (ole == nullptr) return;
  // The button saw its press and no release: it is let go, unpressed, and does not click.
  SendMessageW(control, BM_SETSTATE, FALSE, 0);
  ReleaseCapture();
  auto* data = new LinkData(Wide(dragged.address));
  auto* source = new LinkSource;
  DWORD effect = DROPEFFECT_NONE;
  // The call returns only when the drag ends, and the effect it reports is not used.
  ole->doDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_LINK, &effect);
  // This drops only this code's references, and OLE releases its own.
  source->Release();
  data->Release();
}

LRESULT CALLBACK DragProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                               UINT_PTR id, DWORD_PTR data) {
  auto* dragged = reinterpret_cast<Dragged*>(data);
  switch (message) {
    case WM_LBUTTONDOWN: {
      dragged->pressed = true;
      // The casts to short keep the coordinates signed, since a captured move left of or above the
      // control is negative.
      dragged->from = {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
      // A picture box takes no capture of its own: the moves past its edge still come here.
      if (GetCapture() != control) SetCapture(control);
      return result;
    }
    case WM_MOUSEMOVE:
      if (dragged->pressed && (wParam & MK_LBUTTON) != 0) {
        const int dx = static_cast<short>(LOWORD(lParam)) - dragged->from.x;
        const int dy = static_cast<short>(HIWORD(lParam)) - dragged->from.y;
        // Doubling compares against half the drag rectangle's size around the press: with
        // SM_CXDRAG 4, dx 3 gives 6 > 4 and starts a drag, while dx 2 gives 4 and does not.
        if (2 * (dx < 0 ? -dx : dx) > GetSystemMetrics(SM_CXDRAG) ||
            2 * (dy < 0 ? -dy : dy) > GetSystemMetrics(SM_CYDRAG)) {
          dragged->pressed = false;
          DragOut(control, *dragged);
          // Returning here keeps the control from seeing the move that started the drag.
          return 0;
        }
      }
      break;
    case WM_LBUTTONUP:
    // The ReleaseCapture in DragOut also arrives here, so no drag can start twice from a single
    // press.
    case WM_CAPTURECHANGED:
      dragged->pressed = false;
      break;
    case WM_NCDESTROY:
      RemoveWindowSubclass(control, DragProcedure, id);
      delete dragged;
      break;
    default:
      break;
  }
  const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
  // The capture a picture box was given ends with the button.
  if (message == WM_LBUTTONUP && GetCapture() == control) ReleaseCapture();
  return result;
}

}  // namespace

HGLOBAL GlobalText(const std::wstring& text) {
  // The size includes the terminator, so "ab" takes 3 × 2 = 6 bytes, and memcpy copies that null
  // too.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  if (block == nullptr) return nullptr;
  void* data = GlobalLock(block);
  if (data == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  std::memcpy(data, text.c_str(), bytes);
  GlobalUnlock(block);
  return block;
}

void LetLinkBeDragged(HWND control, const std::string& address) {
  auto* dragged = new Dragged{address};
  // Subclass id 0, with Dragged owned by the subclass until WM_NCDESTROY; if the subclass cannot
  // be set, Dragged is freed here.
  if (!SetWindowSubclass(control, DragProcedure, 0, reinterpret_cast<DWORD_PTR>(dragged))) {
    delete dragged;
  }
}

}  // namespace vestora::win32
