// peers.h: the page's elements behind the forms layer's controls, in a browser (Emscripten).
// page.js owns the elements; each peer knows its element by a number, and the page reports the
// user's input back by that number (the web_* functions at the end of controls.cpp).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/backend.h"
#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/picture_box.h"
#include "forms/timer.h"

namespace forms::web {

// Device pixels to the CSS pixel of the page's screen (window.devicePixelRatio).
double deviceScale();

// Returns in a task of the page's own, the page free meanwhile (Asyncify puts the C++ stack
// aside): a long piece of the program's work, split so, holds the page less long at a time.
// Only where the program may wait (its start, or a call the page made to wait).
void nextTask();

// Long work cut into slices of about `ms` milliseconds each: pause() returns at once while the
// slice lasts, and otherwise in a task of its own (nextTask), where a new slice starts.
class TaskSlices {
 public:
  explicit TaskSlices(double ms);
  void pause();

 private:
  double ms_;
  double start_;
};

// The program's 0xAARRGGBB words to a canvas's R, G, B, A bytes, or back, in place: in memory
// (little-endian) a word's bytes are B, G, R, A, so blue and red change places.
void swapRedAndBlue(std::span<std::uint32_t> pixels);

// The file the page holds for the program (files.cpp): dropped on the page, or chosen with its
// file dialog; `status` is what the page said of it (page.js, Page.holdFile).
std::optional<FileIn> takeHeldFile(int status);

// Every peer of the page, by its number.
class Element {
 public:
  Element();
  virtual ~Element();
  Element(const Element&) = delete;
  Element& operator=(const Element&) = delete;
  int id() const { return id_; }
  static Element* byId(int id);
  static const std::map<int, Element*>& all();

 private:
  int id_;
};

class FormPage : public FormPeer, public Element {
 public:
  explicit FormPage(Form& form);

  void setCaption(const std::string& caption) override;
  void setClientSize(int width, int height) override;
  void setBackColor(Color color) override;
  void setIcon(const std::vector<std::span<const unsigned char>>& pngs) override;
  void show() override;
  void close() override;
  bool isVisible() const override { return visible_; }
  bool isActive() const override;
  void announce(const std::string& text) override;
  void enterMenuBar() override;
  void offerFiles(const std::string& label, const std::vector<std::string>& patterns) override;

  Form& form() { return form_; }

 private:
  Form& form_;
  bool visible_ = false;
  bool shownOnce_ = false;  // shown before: show() is then one call
};

// The element of a control, whatever its kind: the page reports its input by it.
class ControlBase : public Element {
 public:
  Control& control() { return control_; }

 protected:
  explicit ControlBase(Control& control) : control_(control) {}
  Control& control_;
};

// What every control's element shares.
template <class Peer>
class ControlElement : public Peer, public ControlBase {
 public:
  void setVisible(bool visible) override;
  void setFocus() override;
  bool hasFocus() const override;
  void setAccessibleName(const std::string& name) override;
  void setAccessibleDescription(const std::string& description) override;
  void setAccessibleRole(AccessibleRole role) override;

 protected:
  explicit ControlElement(Control& control) : ControlBase(control) {}
};

// A canvas, drawn at the screen's own scale: its edges on whole device pixels, its pixels
// composed by the forms layer for that scale.
class PictureCanvas : public ControlElement<ControlPeer> {
 public:
  PictureCanvas(PictureBox& box, int form);

  void place(int x, int y, int width, int height) override;
  void refresh() override;
  // The screen's scale changed: placed and composed again.
  void rescale();
  // The page is about to paint: composes the area and puts it on the canvas, if it changed;
  // with `resample`, the photograph is resampled by it, where the scale asks for that.
  void draw(const Resampler& resample = {});
  bool drawPending() const { return drawPending_; }

  PictureBox& box() { return box_; }
  int form() const { return form_; }

 private:
  PictureBox& box_;
  int form_;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;  // where it stands, in CSS pixels
  int deviceWidth_ = 0, deviceHeight_ = 0;
  bool drawPending_ = false;
};

// A <button>.
class ButtonElement : public ControlElement<ButtonPeer> {
 public:
  ButtonElement(CommandButton& button, int form);

  void place(int x, int y, int width, int height) override;
  void refresh() override {}
  void setCaption(const std::string& caption) override;
  void setPushed(bool pushed) override;
};

class WebTimer : public TimerPeer, public Element {
 public:
  explicit WebTimer(Timer& timer) : timer_(timer) {}
  ~WebTimer() override;
  void start(int intervalMs) override;
  void stop() override;
  Timer& timer() { return timer_; }

 private:
  Timer& timer_;
};

// An item of the form's menu bar.
class MenuEntry : public MenuItemPeer, public Element {
 public:
  MenuEntry(MenuItem& item, int form);
  void setCaption(const std::string& caption) override;
  MenuItem& item() { return item_; }

 private:
  MenuItem& item_;
};

}  // namespace forms::web
