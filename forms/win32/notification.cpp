// notification.cpp: what a form says to assistive technology (FormPeer::announce) as a UI
// Automation notification, which NVDA and Narrator speak wherever the focus is. Windows has them
// from Windows 10 version 1709; the function is looked up as the program runs, so that the .exe
// still starts on earlier Windows (and under Wine, which has none), where nothing more is said
// than the controls' changes of description.
#include "forms/win32/peers.h"  // windows.h first

#include <uiautomationcore.h>

namespace forms::win32 {

namespace {

// What uiautomationcoreapi.h declares from Windows 10 version 1709, which mingw-w64's headers do
// not have yet.
enum class NotificationKind { ItemAdded, ItemRemoved, ActionCompleted, ActionAborted, Other };
enum class NotificationProcessing {
  ImportantAll,
  ImportantMostRecent,
  All,
  MostRecent,
  CurrentThenMostRecent
};
using RaiseNotificationEvent = HRESULT(WINAPI*)(IRawElementProviderSimple*, NotificationKind,
                                                NotificationProcessing, BSTR, BSTR);
using HostProviderFromHwnd = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);

struct UiaFunctions {
  RaiseNotificationEvent raise = nullptr;
  HostProviderFromHwnd host = nullptr;
};

UiaFunctions& functions() {
  static UiaFunctions found = [] {
    UiaFunctions f;
    if (HMODULE uia = LoadLibraryW(L"uiautomationcore.dll")) {
      f.raise = reinterpret_cast<RaiseNotificationEvent>(
          reinterpret_cast<void*>(GetProcAddress(uia, "UiaRaiseNotificationEvent")));
      f.host = reinterpret_cast<HostProviderFromHwnd>(
          reinterpret_cast<void*>(GetProcAddress(uia, "UiaHostProviderFromHwnd")));
    }
    return f;
  }();
  return found;
}

const IID SimpleProviderId = __uuidof(IRawElementProviderSimple);

// The window as a UI Automation element that raises the notifications: Windows' own element for
// the window (its host provider) says everything else about it. A COM object: deleted by its own
// Release only, so its interface's destructor need not be virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class WindowElement final : public IRawElementProviderSimple {
 public:
  explicit WindowElement(HWND hwnd) : hwnd_(hwnd) {}

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == SimpleProviderId) {
      *out = static_cast<IRawElementProviderSimple*>(this);
      AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  HRESULT STDMETHODCALLTYPE get_ProviderOptions(ProviderOptions* options) override {
    *options = static_cast<ProviderOptions>(ProviderOptions_ServerSideProvider |
                                            ProviderOptions_UseComThreading);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPatternProvider(PATTERNID, IUnknown** provider) override {
    *provider = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetPropertyValue(PROPERTYID, VARIANT* value) override {
    value->vt = VT_EMPTY;  // the host provider's
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_HostRawElementProvider(IRawElementProviderSimple** host) override {
    *host = nullptr;
    return functions().host ? functions().host(hwnd_, host) : E_FAIL;
  }

 private:
  LONG refs_ = 1;
  HWND hwnd_;
};
#pragma GCC diagnostic pop

NotificationRaiser& raiser() {
  static NotificationRaiser raise = [](HWND hwnd, const std::wstring& text) -> HRESULT {
    const UiaFunctions& uia = functions();
    if (!uia.raise || !uia.host) return E_NOTIMPL;
    auto* element = new WindowElement(hwnd);
    BSTR said = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    BSTR activity = SysAllocString(L"puzzle");
    const HRESULT result = uia.raise(element, NotificationKind::ActionCompleted,
                                     NotificationProcessing::All, said, activity);
    SysFreeString(activity);
    SysFreeString(said);
    element->Release();
    return result;
  };
  return raise;
}

}  // namespace

HRESULT announceToAssistiveTechnology(HWND hwnd, const std::wstring& text) {
  return raiser()(hwnd, text);
}

NotificationRaiser replaceNotificationRaiser(NotificationRaiser raise) {
  std::swap(raiser(), raise);
  return raise;
}

bool notificationsAvailable() {
  return functions().raise != nullptr && functions().host != nullptr;
}

}  // namespace forms::win32
