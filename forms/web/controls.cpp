// controls.cpp: forms, picture areas, push buttons, timers and menu items as elements of the
// page, and the page's events back into the forms layer.
#include <emscripten.h>

#include <deque>
#include <functional>
#include <map>

#include "forms/backend.h"
#include "forms/device.h"
#include "forms/web/peers.h"

namespace forms::web {

namespace {

std::map<int, Element*>& elements() {
  static std::map<int, Element*> numbered;
  return numbered;
}

FormPage& pageOf(const Form& form) { return static_cast<FormPage&>(form.peer()); }

}  // namespace

// The page's side of these, in page.js.
EM_JS(double, page_deviceScale, (), { return Page.deviceScale(); });
EM_JS(void, page_createForm, (int id), { Page.createForm(id); });
EM_JS(void, page_setTitle, (int id, const char* text), { Page.setTitle(id, UTF8ToString(text)); });
EM_JS(void, page_setClientSize, (int id, int width, int height),
      { Page.setClientSize(id, width, height); });
EM_JS(void, page_setBackColor, (int id, int r, int g, int b), { Page.setBackColor(id, r, g, b); });
EM_JS(void, page_setIcon, (int id, const unsigned char* png, int size),
      { Page.setIcon(id, HEAPU8.slice(png, png + size)); });
EM_JS(void, page_layOutUnseen, (int id), { Page.layOutUnseen(id); });
EM_JS(void, page_findBoxFonts, (), { Page.findBoxFonts(); });
EM_JS(void, page_showForm, (int id), { Page.showForm(id); });
EM_JS(int, page_isActive, (int id), { return Page.isActive(id); });
EM_JS(void, page_announce, (int id, const char* text), { Page.announce(id, UTF8ToString(text)); });
EM_JS(void, page_setAccessible, (int id, const char* what, const char* value),
      { Page.setAccessible(id, UTF8ToString(what), UTF8ToString(value)); });
EM_JS(void, page_group, (int id, const int* ids, int count, const char* name), {
  Page.group(id, Array.from(HEAP32.subarray(ids >> 2, (ids >> 2) + count)), UTF8ToString(name));
});
EM_JS(void, page_enterMenu, (int id), { Page.enterMenu(id); });
EM_JS(int, page_prefersReducedMotion, (), { return Page.prefersReducedMotion(); });
EM_JS(void, page_createCanvas, (int id, int form), { Page.createCanvas(id, form); });
EM_JS(void, page_placeCanvas,
      (int id, double left, double top, double width, double height, int deviceWidth,
       int deviceHeight),
      { Page.placeCanvas(id, left, top, width, height, deviceWidth, deviceHeight); });
EM_JS(void, page_requestDraw, (int id), { Page.requestDraw(id); });
EM_JS(void, page_drawCanvas, (int id, const unsigned char* rgba, int width, int height), {
  Page.drawCanvas(id, new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4),
                                    width, height));
});
EM_JS(void, page_createButton, (int id, int form), { Page.createButton(id, form); });
EM_JS(void, page_placeElement, (int id, int left, int top, int width, int height),
      { Page.placeElement(id, left, top, width, height); });
EM_JS(void, page_setText, (int id, const char* text), { Page.setText(id, UTF8ToString(text)); });
EM_JS(void, page_setPushed, (int id, int pushed), { Page.setPushed(id, pushed); });
EM_JS(void, page_setVisible, (int id, int visible), { Page.setVisible(id, visible); });
EM_JS(void, page_focus, (int id), { Page.focus(id); });
EM_JS(int, page_hasFocus, (int id), { return Page.hasFocus(id); });
EM_JS(void, page_createMenuItem, (int id, int form), { Page.createMenuItem(id, form); });
EM_JS(void, page_startTimer, (int id, int ms), { Page.startTimer(id, ms); });
EM_JS(void, page_stopTimer, (int id), { Page.stopTimer(id); });
EM_JS(void, page_remove, (int id), { Page.remove(id); });

double deviceScale() { return page_deviceScale(); }

// ---- numbering

Element::Element() {
  static int next = 1;
  id_ = next++;
  elements()[id_] = this;
}

Element::~Element() {
  elements().erase(id_);
  page_remove(id_);
}

const std::map<int, Element*>& Element::all() { return elements(); }

Element* Element::byId(int id) {
  auto it = elements().find(id);
  return it == elements().end() ? nullptr : it->second;
}

// ---- forms

FormPage::FormPage(Form& form) : form_(form) { page_createForm(id()); }

void FormPage::setCaption(const std::string& caption) { page_setTitle(id(), caption.c_str()); }

void FormPage::setClientSize(int width, int height) { page_setClientSize(id(), width, height); }

void FormPage::setBackColor(Color color) {
  page_setBackColor(id(), static_cast<int>(color & 0xFF), static_cast<int>((color >> 8) & 0xFF),
                    static_cast<int>((color >> 16) & 0xFF));
}

// The page's icon is one picture; the desktops' 32 pixels suit a browser's tab best.
void FormPage::setIcon(const std::vector<std::span<const unsigned char>>& pngs) {
  const std::span<const unsigned char>* chosen = nullptr;
  for (const auto& png : pngs)
    if (png.size() > 24 && (!chosen || (png[19] <= 32 && png[19] > (*chosen)[19]))) chosen = &png;
  if (chosen) page_setIcon(id(), chosen->data(), static_cast<int>(chosen->size()));
}

// The first time in a task of its own: at the program's start, the work of making the window
// and that of putting it on screen are then two tasks, neither holding the page as long as both
// would. (The page passes on no input to a window it does not show.)
void FormPage::show() {
  if (!shownOnce_) {
    shownOnce_ = true;
    nextTask();
    // Laid out at its scale but not yet seen, its picture areas drawn, in tasks of a few
    // milliseconds: the frame that shows the window (and the message box its Activate may
    // show) then only paints. A phone's browser may run four times slower than a desktop's:
    // a task of 50 ms there is one in which the page is slow to answer the player.
    TaskSlices slices(8);
    page_layOutUnseen(id());
    slices.pause();
    page_findBoxFonts();
    slices.pause();
    std::vector<int> areas;
    for (const auto& [n, element] : Element::all())
      if (auto* canvas = dynamic_cast<PictureCanvas*>(element);
          canvas && canvas->form() == id() && canvas->control().Visible() && canvas->drawPending())
        areas.push_back(n);
    const Resampler resample = [&slices](const Image& source, int width, int height) {
      return Resample(source, width, height, [&slices] { slices.pause(); });
    };
    for (int n : areas) {
      if (auto* canvas = dynamic_cast<PictureCanvas*>(Element::byId(n))) canvas->draw(resample);
      slices.pause();
    }
    nextTask();
  }
  visible_ = true;
  page_showForm(id());
}

bool FormPage::isActive() const { return visible_ && page_isActive(id()) != 0; }

// Into the form's live region, which screen readers read out when they are next idle.
void FormPage::announce(const std::string& text) { page_announce(id(), text.c_str()); }

// The menu bar's first item focused; its keys are the page's (page.js).
void FormPage::enterMenuBar() { page_enterMenu(id()); }

// A page cannot close itself; the form only leaves the screen.
void FormPage::close() {
  visible_ = false;
  page_setVisible(id(), 0);
}

// ---- what every control's element shares

template <class Peer>
void ControlElement<Peer>::setVisible(bool visible) {
  page_setVisible(id(), visible);
}
template <class Peer>
void ControlElement<Peer>::setFocus() {
  page_focus(id());
}
template <class Peer>
bool ControlElement<Peer>::hasFocus() const {
  return page_hasFocus(id()) != 0;
}
// As the element's ARIA name, description and role.
template <class Peer>
void ControlElement<Peer>::setAccessibleName(const std::string& name) {
  page_setAccessible(id(), "name", name.c_str());
}
template <class Peer>
void ControlElement<Peer>::setAccessibleDescription(const std::string& description) {
  page_setAccessible(id(), "description", description.c_str());
}
template <class Peer>
void ControlElement<Peer>::setAccessibleRole(AccessibleRole role) {
  const char* aria = "";  // the element's own
  switch (role) {
    case AccessibleRole::Graphic: aria = "img"; break;
    case AccessibleRole::PushButton: aria = "button"; break;
    case AccessibleRole::Default: break;
  }
  page_setAccessible(id(), "role", aria);
}

// ---- picture areas

PictureCanvas::PictureCanvas(PictureBox& box, int form)
    : ControlElement(box), box_(box), form_(form) {
  page_createCanvas(id(), form);
}

// On whole device pixels, each edge on its own, so that areas that meet in the design meet on
// the screen; the canvas holds exactly the device pixels it covers.
void PictureCanvas::place(int x, int y, int width, int height) {
  x_ = x, y_ = y, width_ = width, height_ = height;
  const double s = deviceScale();
  const DeviceRect r = toDevice(x, y, width, height, s);
  page_placeCanvas(id(), r.left / s, r.top / s, r.width() / s, r.height() / s, r.width(),
                   r.height());
  if (r.width() != deviceWidth_ || r.height() != deviceHeight_) {
    deviceWidth_ = r.width();
    deviceHeight_ = r.height();
    refresh();
  }
}

void PictureCanvas::rescale() {
  deviceWidth_ = deviceHeight_ = -1;
  place(x_, y_, width_, height_);
}

// Drawn once before the page next paints, however often the area changed meanwhile.
void PictureCanvas::refresh() {
  if (drawPending_) return;
  drawPending_ = true;
  page_requestDraw(id());
}

void PictureCanvas::draw(const Resampler& resample) {
  if (!drawPending_) return;
  drawPending_ = false;
  if (deviceWidth_ <= 0 || deviceHeight_ <= 0) return;
  Image shown = box_.compose(deviceWidth_, deviceHeight_, deviceScale(), resample);
  swapRedAndBlue(shown.pixels);  // compose leaves every pixel opaque
  page_drawCanvas(id(), reinterpret_cast<const unsigned char*>(shown.pixels.data()), shown.width,
                  shown.height);
}

// ---- push buttons

ButtonElement::ButtonElement(CommandButton& button, int form) : ControlElement(button) {
  page_createButton(id(), form);
}

void ButtonElement::place(int x, int y, int width, int height) {
  page_placeElement(id(), x, y, width, height);
}
void ButtonElement::setCaption(const std::string& caption) { page_setText(id(), caption.c_str()); }
void ButtonElement::setPushed(bool pushed) { page_setPushed(id(), pushed); }

// ---- timers and menu items

WebTimer::~WebTimer() { page_stopTimer(id()); }
void WebTimer::start(int intervalMs) { page_startTimer(id(), intervalMs); }
void WebTimer::stop() { page_stopTimer(id()); }

MenuEntry::MenuEntry(MenuItem& item, int form) : item_(item) { page_createMenuItem(id(), form); }
void MenuEntry::setCaption(const std::string& caption) { page_setText(id(), caption.c_str()); }

}  // namespace forms::web

namespace forms::backend {

std::unique_ptr<FormPeer> createFormPeer(Form& form) {
  return std::make_unique<web::FormPage>(form);
}
std::unique_ptr<ControlPeer> createPictureBoxPeer(PictureBox& box) {
  return std::make_unique<web::PictureCanvas>(box, web::pageOf(box.Parent()).id());
}
std::unique_ptr<ButtonPeer> createButtonPeer(CommandButton& button) {
  return std::make_unique<web::ButtonElement>(button, web::pageOf(button.Parent()).id());
}
std::unique_ptr<TimerPeer> createTimerPeer(Timer& timer, Form&) {
  return std::make_unique<web::WebTimer>(timer);
}
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem& item, Form& parent) {
  return std::make_unique<web::MenuEntry>(item, web::pageOf(parent).id());
}

// A toolbar element around them, named: the page's elements are its tree for screen readers, and
// a screen reader passes the arrow keys on to a toolbar's buttons (page.js).
std::unique_ptr<GroupPeer> createGroupPeer(const std::vector<ControlPeer*>& members,
                                           const std::string& name) {
  class Group : public GroupPeer, public web::Element {
   public:
    void setDescription(const std::string& description) override {
      web::page_setAccessible(id(), "description", description.c_str());
    }
  };
  auto group = std::make_unique<Group>();
  std::vector<int> ids;
  for (ControlPeer* member : members)
    if (auto* element = dynamic_cast<web::Element*>(member)) ids.push_back(element->id());
  web::page_group(group->id(), ids.data(), static_cast<int>(ids.size()), name.c_str());
  return group;
}

// The browser's prefers-reduced-motion, which follows the system's setting.
bool prefersReducedMotion() { return web::page_prefersReducedMotion() != 0; }

}  // namespace forms::backend

// ---- tasks posted to the page's thread (backend::post), run one at a time like the user's input

namespace forms::web {
namespace {
std::deque<std::function<void()>>& posted() {
  static std::deque<std::function<void()>> tasks;
  return tasks;
}
}  // namespace
}  // namespace forms::web

EM_JS(void, page_post, (), { Page.post(); });

void forms::backend::post(std::function<void()> task) {
  web::posted().push_back(std::move(task));
  page_post();
}

// ---- the page's events, each for the element of that number; page.js calls them. Those that
// may run a handler of the program are called so that they can wait in a message box (Asyncify),
// one at a time.
using forms::web::ControlBase;
using forms::web::Element;

namespace {
ControlBase* controlOf(int id) { return dynamic_cast<ControlBase*>(Element::byId(id)); }
forms::Form* formOf(int id) {
  auto* page = dynamic_cast<forms::web::FormPage*>(Element::byId(id));
  return page ? &page->form() : nullptr;
}
forms::MouseButton buttonOf(int button) {
  return button == 0 ? forms::MouseButton::Main : forms::MouseButton::Other;
}
}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE void web_press(int id, int button) {
  if (auto* c = controlOf(id)) c->control().firePress(buttonOf(button));
}

EMSCRIPTEN_KEEPALIVE void web_release(int id, int button, int over) {
  if (auto* c = controlOf(id)) c->control().fireRelease(buttonOf(button), over != 0);
}

EMSCRIPTEN_KEEPALIVE void web_click(int id) {
  if (auto* c = controlOf(id)) c->control().fireClick();
  if (auto* entry = dynamic_cast<forms::web::MenuEntry*>(Element::byId(id)))
    entry->item().fireClick();
}

EMSCRIPTEN_KEEPALIVE void web_keyDown(int id, int code, int shift, int ctrl, int alt, int repeat) {
  const auto key = static_cast<forms::KeyCode>(code);
  const forms::Modifiers held = {shift != 0, ctrl != 0, alt != 0};
  if (auto* c = controlOf(id)) c->control().fireKeyDown(key, held, repeat != 0);
  if (forms::Form* form = formOf(id)) form->fireKeyDown(key, held);
}

EMSCRIPTEN_KEEPALIVE void web_keyUp(int id, int code) {
  const auto key = static_cast<forms::KeyCode>(code);
  if (auto* c = controlOf(id)) c->control().fireKeyUp(key);
  if (forms::Form* form = formOf(id)) form->fireKeyUp(key);
}

EMSCRIPTEN_KEEPALIVE void web_tab(int id, int backwards) {
  if (forms::Form* form = formOf(id)) form->fireTab(backwards != 0);
}

EMSCRIPTEN_KEEPALIVE void web_runPosted() {
  auto& tasks = forms::web::posted();
  if (tasks.empty()) return;
  auto task = std::move(tasks.front());
  tasks.pop_front();
  task();
}

// These never wait: the page calls them also while a handler runs or waits for a message box, as
// timers keep running and a button that loses the focus to a box lets go at once.
EMSCRIPTEN_KEEPALIVE void web_pressLost(int id) {
  if (auto* c = controlOf(id)) c->control().firePressLost();
}

EMSCRIPTEN_KEEPALIVE void web_focusLost(int id) {
  if (auto* c = controlOf(id)) c->control().fireFocusLost();
}

// A file the player dropped on the page or chose with the caption's button, which the page holds.
EMSCRIPTEN_KEEPALIVE void web_fileGiven(int id, int status) {
  if (forms::Form* form = formOf(id))
    if (auto file = forms::web::takeHeldFile(status)) form->fireFilesDropped({*file});
}

EMSCRIPTEN_KEEPALIVE void web_activated(int id) {
  if (forms::Form* form = formOf(id)) form->fireActivated();
}

EMSCRIPTEN_KEEPALIVE void web_tick(int id) {
  if (auto* timer = dynamic_cast<forms::web::WebTimer*>(Element::byId(id)))
    timer->timer().fireTick();
}

EMSCRIPTEN_KEEPALIVE void web_draw(int id) {
  if (auto* canvas = dynamic_cast<forms::web::PictureCanvas*>(Element::byId(id))) canvas->draw();
}

EMSCRIPTEN_KEEPALIVE void web_rescale() {
  for (const auto& [id, element] : Element::all())
    if (auto* canvas = dynamic_cast<forms::web::PictureCanvas*>(element)) canvas->rescale();
}

}  // extern "C"
