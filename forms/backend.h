// backend.h: everything a back end of the forms layer supplies, in one place. A back end is a
// folder of forms/ (qt/, win32/, web/, and headless/ for the tests) whose CMakeLists.txt builds
// it; docs/backend.md says how to add one. It puts things on its screen and reports what its
// platform reports, raw, through the fire* calls of the neutral classes; every rule that does
// not depend on the platform is the neutral layer's: what a click is, which keys press a button,
// how Tab walks, the shift state's bits, when Activate runs, how a picture area looks at any
// scale, and which form a message box belongs to.
//
// The rules every back end keeps:
// - One thread. Everything runs on the user-interface thread; a back end calls fire* only from
//   its event loop (or from a task it runs for post), never from inside a call the neutral layer
//   made to it, with one exception that every platform makes: the focus leaving a control is
//   reported as it happens (fireFocusLost), also when a call of the neutral layer moved it
//   (setFocus on another control, setVisible(false) on the focused one, a message box shown).
// - Calls that may wait. Any fire* that runs a program's handler may show a message box and
//   return only once the user has closed it: the back end must keep its event loop (timers,
//   painting, the box) running inside such a call, and deliver no other input to the program's
//   forms meanwhile.
// - Pixels. Positions and sizes given to peers are pixels of the form's client area as designed;
//   a screen of another scale maps them with forms::toDevice (device.h), edge by edge.
// - Reports. A back end reports, for each control, every press and release of a mouse button or
//   touch (the release wherever it happens: it keeps the pointer while a button is down), every
//   key going down (auto-repeat included, flagged) and up, and the focus leaving; for each form,
//   the platform's focus keys (Tab, Shift+Tab), keys while no control has the focus, and its
//   activation; for each timer, its ticks; for each menu item, its choice. While a message box
//   is up the neutral layer drops the input it is told of (forms::MessageBoxUp).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/control.h"
#include "forms/image.h"
#include "forms/message_box.h"
#include "forms/picture_file.h"

namespace forms {

class Form;
class PictureBox;
class CommandButton;
class Timer;
class MenuItem;

// ---- the on-screen counterparts of the neutral objects. The neutral object keeps the state and
// the peer mirrors it on screen; setters are called only when the state changes.

class FormPeer {
 public:
  virtual ~FormPeer() = default;
  virtual void setCaption(const std::string& caption) = 0;
  // Size of the client area, not counting the menu bar or the frame. The window cannot be resized.
  virtual void setClientSize(int width, int height) = 0;
  virtual void setBackColor(Color color) = 0;
  // The window's icon, as PNG files of several sizes; the platform picks the size it shows.
  virtual void setIcon(const std::vector<std::span<const unsigned char>>& pngs) = 0;
  virtual void show() = 0;
  virtual void close() = 0;
  virtual bool isVisible() const = 0;
  // The window is the one the platform has made active (the keyboard's) now.
  virtual bool isActive() const = 0;
  // Says `text` to assistive technology, once, politely (after what it is saying), whatever has
  // the focus and without taking it: a screen reader speaks it as it would a live region's change
  // or a notification.
  virtual void announce(const std::string& text) = 0;
  // Puts the keyboard in the menu bar, on its first item, as the platform's menu bar takes it on
  // F10, assistive technology told of the item; from there the platform's own keys choose it or
  // leave the bar. The forms layer decides when (Form::keyWentUp). A platform whose windows do
  // this themselves (Windows) does nothing.
  virtual void enterMenuBar() = 0;
  // The program takes files (its FileDropped): a back end whose platform offers no way to drop
  // one or no keyboard (a page on a phone) shows a control of its own, beside the window as
  // designed, labelled `label`, that opens its file dialog for `patterns` ("*.jpg") and reports
  // the file chosen as dropped. The others do nothing.
  virtual void offerFiles(const std::string& label, const std::vector<std::string>& patterns) = 0;
};

class ControlPeer {
 public:
  virtual ~ControlPeer() = default;
  // Outer rectangle in pixels of the form's client area.
  virtual void place(int x, int y, int width, int height) = 0;
  // Hiding the focused control takes the focus from it: its fireFocusLost, as it happens.
  virtual void setVisible(bool visible) = 0;
  // The focus: the control its window gives the keys to, whether or not the window is the
  // active one now. The control that had it hears fireFocusLost, as it happens.
  virtual void setFocus() = 0;
  virtual bool hasFocus() const = 0;
  // The control's content changed: draw it again before the screen next shows it.
  virtual void refresh() = 0;
  // What assistive technology tells of the control (Control::SetAccessibleName and so on). A
  // change of name or description is announced as the platform announces one.
  virtual void setAccessibleName(const std::string& name) = 0;
  virtual void setAccessibleDescription(const std::string& description) = 0;
  virtual void setAccessibleRole(AccessibleRole role) = 0;
};

class ButtonPeer : public ControlPeer {
 public:
  virtual void setCaption(const std::string& caption) = 0;
  // Shows the button pushed in, as a key holds it, or out again.
  virtual void setPushed(bool pushed) = 0;
};

class TimerPeer {
 public:
  virtual ~TimerPeer() = default;
  // Calls the timer's fireTick every `intervalMs` milliseconds until stopped, also while a
  // message box is up.
  virtual void start(int intervalMs) = 0;
  virtual void stop() = 0;
};

class MenuItemPeer {
 public:
  virtual ~MenuItemPeer() = default;
  virtual void setCaption(const std::string& caption) = 0;
};

// Controls presented to assistive technology as one group (backend::createGroupPeer).
class GroupPeer {
 public:
  virtual ~GroupPeer() = default;
  // What assistive technology tells of the group as a whole (how a board stands, say).
  virtual void setDescription(const std::string& description) = 0;
};

// A value for each message-box icon, named, so that a back end's table cannot fall out of step
// with the icons' order: `PerIcon<int>{.none = 0, .critical = ..., ...}[icon]`.
template <class T>
struct PerIcon {
  T none, critical, question, exclamation, information;
  T operator[](MessageIcon icon) const {
    switch (icon) {
      case MessageIcon::Critical: return critical;
      case MessageIcon::Question: return question;
      case MessageIcon::Exclamation: return exclamation;
      case MessageIcon::Information: return information;
      case MessageIcon::None: break;
    }
    return none;
  }
};

namespace backend {

// ---- the program's life

// Sets the platform up (before any form is made) and takes it down again. The program takes no
// command line; the platform may read its own settings (environment variables).
void startApplication(int& argc, char** argv);
void endApplication();
// The program's id as the desktop knows it (forms::Application::SetDesktopId).
void setDesktopId(const std::string& id);
// Handles events until the last form is closed; the exit status.
int run();
// Runs `task` on the user-interface thread once the event in hand is over, after the events
// already waiting. It may show message boxes.
void post(std::function<void()> task);
// Ends the program at once with `message`, in the platform's way of reporting a fault.
[[noreturn]] void fatal(const char* message);
// The entry point is the platform's: main() is forms/main.cpp, which ProgramMain follows;
// a platform that enters elsewhere (wWinMain) calls forms::ProgramMain itself.

// ---- the controls

std::unique_ptr<FormPeer> createFormPeer(Form& form);
std::unique_ptr<ControlPeer> createPictureBoxPeer(PictureBox& box);
std::unique_ptr<ButtonPeer> createButtonPeer(CommandButton& button);
std::unique_ptr<TimerPeer> createTimerPeer(Timer& timer, Form& parent);
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem& item, Form& parent);

// Presents controls to assistive technology as one named group (the tiles of a board) whose
// controls take the arrow keys themselves: where a screen reader keeps the arrows for reading
// unless told otherwise (a browser's browse mode), the group tells it to pass them on. The
// controls stay where they are placed and in the tab order; the group lives until it is
// destroyed, before its members.
std::unique_ptr<GroupPeer> createGroupPeer(const std::vector<ControlPeer*>& members,
                                           const std::string& name);

// Whether the player asked the platform for less motion on screen, as it says now.
bool prefersReducedMotion();

// Shows a modal box with one OK button over `owner` (over no window when null), and returns once
// the user has closed it, by OK, Escape or its close button. Assistive technology names it by its
// title and reads its text with it. The box takes the focus (the control that had it hears
// fireFocusLost) and gives it back when it closes.
void showMessageBox(const Form* owner, const std::string& prompt, const std::string& title,
                    MessageIcon icon);

// ---- fonts and pictures

// Puts an OpenType font behind the desktop's own for the program's texts (forms/fonts.h). Called
// once for each font. A platform that always has the characters may ignore it.
void addFallbackFont(std::span<const unsigned char> openType);

// Decodes a JPEG held in memory with the platform's decoder. Once it knows the picture's size it
// asks `pixels` for a buffer of width * height pixels, which it fills with 0x..RRGGBB (alpha
// unspecified) row by row; `pixels` answers null for a size it refuses. False if the data is not
// a JPEG it can decode, or the size was refused.
bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels);

// Shows the platform's dialog for opening one file (over `owner`, if any) and returns once the
// user has chosen one or given up: the file (its path, on a desktop; its bytes, on a page), or
// none. `patterns` ("*.jpg") say which files it offers, under the name `filterName`. Input to
// the program's forms waits meanwhile, as under a message box.
std::optional<FileIn> chooseFileToOpen(const Form* owner, const std::string& title,
                                       const std::string& filterName,
                                       const std::vector<std::string>& patterns);

// Reads the file at `path` (UTF-8) into `bytes`, never more than LargestPictureFile of them
// (forms/picture_file.h): PictureFault::None, or TooLarge (larger, or growing past it as it is
// read), Folder, or Unreadable (gone, not allowed, an error of the disk; any file on a platform
// that has no paths).
PictureFault readFile(const std::string& path, std::vector<unsigned char>& bytes);

// A file the platform gave the program to start with other than on its command line: on a page,
// a picture shared to it or opened with it as an installed app. None on a desktop, whose files
// come as the command line's arguments (forms::StartFile).
std::optional<FileIn> fileGivenAtStart();

// Decodes a picture from outside the program, a JPEG or a PNG whose header ReadPictureHeader read
// (forms/picture_file.h), at the smallest size the decoder offers that keeps at least `scale`
// (0 < scale <= 1) of its size: into `image`, 0xAARRGGBB pixels, alpha as the file has it. Never
// more pixels than the header says. `upright` is set if the decoder turned the picture by its
// EXIF orientation itself (a browser does), and cleared if the pixels stand as stored. False if
// the data is broken or cut short, or needs more than a picture of its size does.
bool decodePicture(std::span<const unsigned char> bytes, const PictureHeader& header, double scale,
                   Image& image, bool& upright);

// Starts decoding a JPEG for DecodingJpeg (forms/image.h), on a helper thread or not, as suits
// the platform; the work ends in DecodeJpeg either way. Empty data asks for the program's
// photograph as the platform keeps it, where the program carries none (resources/resources.h);
// only such a platform is asked so.
std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data);

}  // namespace backend

}  // namespace forms
