// accessible.cpp: the accessible object (MSAA's IAccessible) of a control whose name, description
// or role the program set: it says those, and answers the rest as Windows' own object for the
// window does. A push button's default action clicks it, once the tool's call has returned.
#include "forms/win32/peers.h"  // windows.h first

#include <oleacc.h>

#include "forms/backend.h"

namespace forms::win32 {

namespace {

// The interface's id as the compiler knows it: mingw-w64's import library names IID_IAccessible
// as an import of oleacc.dll's, which it is not, and the .exe would read garbage for it.
const IID AccessibleId = __uuidof(IAccessible);

bool self(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

BSTR text(const std::wstring& s) {
  return s.empty() ? nullptr : SysAllocStringLen(s.data(), static_cast<UINT>(s.size()));
}

// Held by a tool for as long as it likes: it finds its control by the window each time, and
// says nothing more once the control is gone. A COM object: deleted by its own Release only, so
// its interface's destructor need not be virtual.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnon-virtual-dtor"
class Accessible final : public IAccessible {
 public:
  Accessible(HWND hwnd, IAccessible* standard) : hwnd_(hwnd), standard_(standard) {}
  ~Accessible() { standard_->Release(); }

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == AccessibleId) {
      *out = static_cast<IAccessible*>(this);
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

  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*,
                                   UINT*) override {
    return E_NOTIMPL;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override {
    ChildBase* control = ChildBase::from(hwnd_);
    if (!control) return E_FAIL;
    if (!self(child) || control->accessibleName().empty())
      return standard_->get_accName(child, name);
    *name = text(control->accessibleName());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* description) override {
    ChildBase* control = ChildBase::from(hwnd_);
    if (!control) return E_FAIL;
    if (!self(child)) return standard_->get_accDescription(child, description);
    *description = text(control->accessibleDescription());
    return *description ? S_OK : S_FALSE;
  }
  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override {
    ChildBase* control = ChildBase::from(hwnd_);
    if (!control) return E_FAIL;
    if (self(child)) {
      switch (control->accessibleRole()) {
        case AccessibleRole::PushButton:
          role->vt = VT_I4, role->lVal = ROLE_SYSTEM_PUSHBUTTON;
          return S_OK;
        case AccessibleRole::Graphic:
          role->vt = VT_I4, role->lVal = ROLE_SYSTEM_GRAPHIC;
          return S_OK;
        case AccessibleRole::Default: break;
      }
    }
    return standard_->get_accRole(child, role);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* action) override {
    if (pushButton(child)) {
      *action = SysAllocString(L"押す");
      return S_OK;
    }
    return standard_->get_accDefaultAction(child, action);
  }
  // The click's handler may wait in a message box: it runs from the window's messages, and the
  // tool does not wait for it.
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override {
    if (!pushButton(child)) return standard_->accDoDefaultAction(child);
    backend::post([hwnd = hwnd_] {
      if (ChildBase* control = ChildBase::from(hwnd)) control->control().fireClick();
    });
    return S_OK;
  }

  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override {
    return standard_->get_accParent(parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override {
    return standard_->get_accChildCount(count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override {
    return standard_->get_accChild(child, out);
  }
  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override {
    return standard_->get_accState(child, state);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* help) override {
    return standard_->get_accHelp(child, help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) override {
    return standard_->get_accKeyboardShortcut(child, shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* focus) override {
    return standard_->get_accFocus(focus);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override {
    return standard_->accSelect(flags, child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                        VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override {
    return standard_->accHitTest(x, y, child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }

 private:
  bool pushButton(const VARIANT& child) const {
    ChildBase* control = ChildBase::from(hwnd_);
    return self(child) && control && control->accessibleRole() == AccessibleRole::PushButton;
  }

  LONG refs_ = 1;
  HWND hwnd_;
  IAccessible* standard_;  // Windows' own object for the window's client area
};
#pragma GCC diagnostic pop

}  // namespace

LRESULT accessibleObject(ChildBase& child, WPARAM wParam) {
  IAccessible* standard = nullptr;
  if (FAILED(CreateStdAccessibleObject(child.hwnd(), OBJID_CLIENT, AccessibleId,
                                       reinterpret_cast<void**>(&standard))))
    return 0;
  auto* object = new Accessible(child.hwnd(), standard);
  const LRESULT result = LresultFromObject(AccessibleId, wParam, object);
  object->Release();  // LresultFromObject holds its own reference
  return result;
}

}  // namespace forms::win32
