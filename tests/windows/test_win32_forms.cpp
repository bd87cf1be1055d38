// test_win32_forms.cpp: the Win32 back end with the real window, driven by real input
// (SendInput, SetCursorPos) under Wine: message boxes and activation, focus and tab order, key
// codes and shift state, clicks, painting, timers. A console program: it prints each failed
// check and ends with status 1 if any failed.
#include "forms/win32/peers.h"  // windows.h first

#include <oleacc.h>
#include <shlobj.h>  // DROPFILES

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <queue>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/geometry.h"
#include "forms/application.h"
#include "forms/message_box.h"
#include "window/form1.h"

namespace {

using forms::win32::ChildBase;
using forms::win32::FormWindow;

int failures = 0;

void check(bool ok, const char* what, int line) {
  if (ok) return;
  ++failures;
  std::printf("FAIL line %d: %s\n", line, what);
  std::fflush(stdout);
}
#define CHECK(condition) check((condition), #condition, __LINE__)

// A check that the rest of the run needs: failed, the run ends at once.
void require(bool ok, const char* what, int line) {
  check(ok, what, line);
  if (ok) return;
  std::printf("the run ends here: %d checks failed\n", failures);
  std::fflush(stdout);
  ExitProcess(1);
}
#define REQUIRE(condition) require((condition), #condition, __LINE__)

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

// How long a wait may last before a check gives up, in milliseconds. A wait ends as soon as what
// it awaits holds, so only a machine busy with other work comes near it.
constexpr int Patience = 90000;

// Whether input or a message sent or posted to this thread is still waiting to be handled.
bool messagesWaiting() {
  return HIWORD(GetQueueStatus(QS_INPUT | QS_POSTMESSAGE | QS_SENDMESSAGE)) != 0;
}

// Handles messages for at least `ms` milliseconds, and then until none is waiting: what was sent
// before has been handled, however busy the machine.
void pump(int ms = 60) {
  const auto now = [] { return std::chrono::steady_clock::now(); };
  const auto end = now() + std::chrono::milliseconds(ms);
  const auto limit = now() + std::chrono::milliseconds(Patience);
  do {
    forms::win32::processPendingMessages();
    Sleep(5);
  } while (now() < end || (messagesWaiting() && now() < limit));
}

// Handles messages until `done` holds, for at most `ms` milliseconds.
bool pumpUntil(const std::function<bool()>& done, int ms = Patience) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    forms::win32::processPendingMessages();
    Sleep(5);
  }
  return true;
}

HWND hwndOf(const forms::Control& control) {
  return dynamic_cast<const ChildBase&>(control.peer()).hwnd();
}
HWND hwndOf(const forms::Form& form) { return static_cast<FormWindow&>(form.peer()).hwnd(); }

// ---- real input

void send(std::vector<INPUT> inputs) {
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

INPUT keyInput(WORD vk, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  if (vk >= VK_PRIOR && vk <= VK_DOWN) input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
  return input;
}

// Presses and releases `vk` while holding the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU).
void press(WORD vk, std::vector<WORD> modifiers = {}) {
  std::vector<INPUT> inputs;
  for (WORD m : modifiers) inputs.push_back(keyInput(m, false));
  inputs.push_back(keyInput(vk, false));
  inputs.push_back(keyInput(vk, true));
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
    inputs.push_back(keyInput(*it, true));
  send(inputs);
  pump();
}

INPUT mouseInput(DWORD flags) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  return input;
}

POINT onScreen(HWND hwnd, POINT client) {
  ClientToScreen(hwnd, &client);
  return client;
}

// Left button pressed at `down` and released at `up`, in screen coordinates.
void drag(POINT down, POINT up) {
  SetCursorPos(down.x, down.y);
  pump(20);
  send({mouseInput(MOUSEEVENTF_LEFTDOWN)});
  pump(20);
  SetCursorPos(up.x, up.y);
  pump(20);
  send({mouseInput(MOUSEEVENTF_LEFTUP)});
  pump();
}

// Both button events queued at once: a press on the menu bar starts the menu's own loop, which
// must find the release already waiting. The pointer comes from elsewhere, as a hand's would.
void click(POINT at) {
  SetCursorPos(at.x + 40, at.y + 40);
  pump(20);
  SetCursorPos(at.x, at.y);
  pump(20);
  send({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
  pump();
}

POINT centreOf(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  return onScreen(hwnd, {r.right / 2, r.bottom / 2});
}

// ---- message boxes, answered with Return as they come up

struct Box {
  std::string title, text;
};
std::vector<Box> boxes;
int holdBoxesMs = 0;         // how long a box stays up before Return closes it
bool returnUpLater = false;  // Return goes down in the box; the test lets it up itself
std::chrono::steady_clock::time_point boxSince;
// The open dialog (Ctrl+O) is answered too: this file typed into its name field and opened, or,
// with none, the dialog cancelled. It counts among the boxes, under its title.
std::wstring fileToOpen;

// The first visible window of a class, for EnumChildWindows and EnumThreadWindows.
struct Visible {
  std::wstring_view className;
  HWND found = nullptr;
};

BOOL CALLBACK findVisible(HWND hwnd, LPARAM out) {
  auto& wanted = *reinterpret_cast<Visible*>(out);
  wchar_t name[32];
  GetClassNameW(hwnd, name, 32);
  if (std::wstring_view(name) != wanted.className || !IsWindowVisible(hwnd)) return TRUE;
  wanted.found = hwnd;
  return FALSE;
}

BOOL CALLBACK findText(HWND child, LPARAM out) {
  wchar_t name[32], text[512];
  GetClassNameW(child, name, 32);
  if (std::wstring_view(name) == L"Static" && !(GetWindowLongW(child, GWL_STYLE) & SS_ICON) &&
      GetWindowTextW(child, text, 512) > 0) {
    *reinterpret_cast<std::wstring*>(out) = text;
    return FALSE;
  }
  return TRUE;
}

// The message box or dialog this program has up, if any. Only this thread's: other programs
// under the same Wine (its own set-up among them) may have dialogs of the same class.
HWND boxUp() {
  Visible box{L"#32770"};
  EnumThreadWindows(GetCurrentThreadId(), findVisible, reinterpret_cast<LPARAM>(&box));
  return box.found;
}

// A thread timer: it also runs inside a message box's own loop, which handles this thread's
// messages while the box is up. Each box gets one Return, once it holds the activation (before
// that, the key would go to the window behind it).
void CALLBACK answerBoxes(HWND, UINT, UINT_PTR, DWORD) {
  // The box up now; a later box may get the same handle, so a box counts as new once none was up.
  static HWND current = nullptr;
  static bool answered = false;
  HWND box = boxUp();
  if (!box) {
    current = nullptr;
    return;
  }
  if (box != current) {
    current = box;
    answered = false;
    wchar_t title[256];
    GetWindowTextW(box, title, 256);
    std::wstring text;
    EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&text));
    boxes.push_back({narrow(title), narrow(text)});
    boxSince = std::chrono::steady_clock::now();
    if (std::wstring_view(title) == L"写真を開く") {
      Visible field{L"Edit"};
      EnumChildWindows(box, findVisible, reinterpret_cast<LPARAM>(&field));
      HWND name = field.found;
      if (name && !fileToOpen.empty()) {
        SetWindowTextW(name, fileToOpen.c_str());
        PostMessageW(box, WM_COMMAND, IDOK, 0);
      } else {
        CHECK(name);  // the dialog has a field for the file's name
        PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
      }
      answered = true;
      return;
    }
  }
  const auto up = std::chrono::steady_clock::now() - boxSince;
  if (up > std::chrono::milliseconds(holdBoxesMs + Patience)) {
    // Never active, or Return did not close it: a fault, but the run goes on.
    CHECK(!"a message box takes the activation and closes with Return");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return;
  }
  if (answered || up < std::chrono::milliseconds(holdBoxesMs)) return;
  if (GetActiveWindow() != box) {
    // Wine, with no window manager and the machine busy, may leave a new box inactive: it is
    // made active as a click on its caption would.
    if (up > std::chrono::milliseconds(holdBoxesMs + 10000)) SetActiveWindow(box);
    return;
  }
  answered = true;
  if (returnUpLater)
    send({keyInput(VK_RETURN, false)});
  else
    send({keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)});
}

// What a window is, for a report of what stands on the screen.
std::string describe(HWND hwnd) {
  if (!hwnd) return "none";
  wchar_t name[64] = L"", title[256] = L"";
  GetClassNameW(hwnd, name, 64);
  GetWindowTextW(hwnd, title, 256);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  char line[64];
  std::snprintf(line, sizeof line, "%p of process %lu", static_cast<void*>(hwnd),
                static_cast<unsigned long>(process));
  return std::string(line) + " class " + narrow(name) + " \"" + narrow(title) + "\"" +
         (IsWindowVisible(hwnd) ? "" : " hidden");
}

BOOL CALLBACK describeTopLevel(HWND hwnd, LPARAM) {
  if (IsWindowVisible(hwnd)) std::printf("  on screen: %s\n", describe(hwnd).c_str());
  return TRUE;
}

// Once more than `shown` boxes have come and none is up, and the window has the activation back:
// Wine, with no window manager, gives it back once the X server's focus event has come through,
// on a busy machine a while after the box closed. Keys sent before that would go nowhere.
// If not, it tells what stands on the screen: the run ends there (every later step needs the
// boxes closed and the window active, and would only wait out its own patience).
bool boxesAnswered(const Form1& form, std::size_t shown) {
  const bool closed = pumpUntil([&] { return boxes.size() > shown && !boxUp(); });
  if (closed && pumpUntil([&] { return GetActiveWindow() == hwndOf(form); })) return true;
  std::printf("%s: %zu boxes seen, %zu expected; this process %lu\n",
              closed ? "the window not active again after the boxes" : "the boxes not answered",
              boxes.size(), shown + 1, GetCurrentProcessId());
  for (const Box& box : boxes)
    std::printf("  box seen: \"%s\" \"%s\"\n", box.title.c_str(), box.text.c_str());
  std::printf("  the window: %s\n  active: %s\n  foreground: %s\n  focus: %s\n",
              describe(hwndOf(form)).c_str(), describe(GetActiveWindow()).c_str(),
              describe(GetForegroundWindow()).c_str(), describe(GetFocus()).c_str());
  EnumWindows(describeTopLevel, 0);
  std::fflush(stdout);
  return false;
}

// ---- the board, as the controls say it stands

// The cell the tile stands in, or -1 if it stands in none.
int cellOf(const forms::PictureBox& tile) {
  for (int cell = 0; cell < board::Cells; ++cell)
    if (board::CellLeft(cell) == tile.Left() && board::CellTop(cell) == tile.Top()) return cell;
  return -1;
}

int gapCell(const Form1& form) { return cellOf(form.Picture2[board::GapTile]); }

std::vector<int> cells(const Form1& form) {
  std::vector<int> at;
  for (int k = 0; k < board::TileCount; ++k) at.push_back(cellOf(form.Picture2[k]));
  return at;
}

// Every tile's window stands where its control says.
bool windowsFollowControls(const Form1& form) {
  for (int k = 0; k < board::TileCount; ++k) {
    RECT r;
    GetWindowRect(hwndOf(form.Picture2[k]), &r);
    MapWindowPoints(nullptr, hwndOf(form), reinterpret_cast<POINT*>(&r), 2);
    if (r.left != static_cast<int>(form.Picture2[k].Left()) ||
        r.top != static_cast<int>(form.Picture2[k].Top()))
      return false;
  }
  return true;
}

// Where the gap goes for an arrow key: the tile beside it moves in.
int gapAfter(int gap, WORD vk) {
  const int r = gap / board::Columns, c = gap % board::Columns;
  switch (vk) {
    case VK_DOWN: return r > 0 ? gap - board::Columns : gap;
    case VK_UP: return r < board::Rows - 1 ? gap + board::Columns : gap;
    case VK_RIGHT: return c > 0 ? gap - 1 : gap;
    case VK_LEFT: return c < board::Columns - 1 ? gap + 1 : gap;
    default: return gap;
  }
}

COLORREF screenPixel(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

COLORREF photoPixel(const forms::Image& photo, int x, int y) {
  const std::uint32_t p = photo.pixel(x, y);  // 0xAARRGGBB
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

// ---- the cases

void greetingsAndLayout(Form1& form) {
  form.Show();
  REQUIRE(boxesAnswered(form, 1));
  pump(200);
  CHECK(boxes.size() == 2);
  if (boxes.size() == 2) {
    CHECK(boxes[0].title == "蒼嶺学舎" && boxes[0].text == "蒼嶺学舎の正面玄関の写真です");
    CHECK(boxes[1].title == "蒼嶺学舎" &&
          boxes[1].text == "左の写真をクリックして、右の写真と同じようにしてください");
  }
  // The activation comes back to the window, and the focus to the control that had it. Wine, with
  // no window manager, gives it back once the X server's focus event has come through: on a busy
  // machine, a while after the box closed.
  CHECK(pumpUntil([&] { return GetActiveWindow() == hwndOf(form); }));
  CHECK(pumpUntil([&] { return GetFocus() == hwndOf(form.Picture2[0]); }));

  RECT client;
  GetClientRect(hwndOf(form), &client);
  CHECK(client.right == 1135 && client.bottom == 512);
  wchar_t text[64];
  GetWindowTextW(hwndOf(form), text, 64);
  CHECK(narrow(text) == "パズル");
  GetMenuStringW(GetMenu(hwndOf(form)), 0, text, 64, MF_BYPOSITION);
  CHECK(narrow(text) == "作成者");
  GetWindowTextW(hwndOf(form.Command1), text, 64);
  CHECK(narrow(text) == "シャッフル");
  CHECK(!IsWindowVisible(hwndOf(form.Picture1)) &&
        !IsWindowVisible(hwndOf(form.Picture2[board::GapTile])));
  CHECK(windowsFollowControls(form));
}

void painting(Form1& form) {
  const forms::Image& photo = *form.Picture3.Picture();
  // A tile at home shows its part of the photograph one pixel inside its frame.
  HWND tile = hwndOf(form.Picture2[0]);
  CHECK(screenPixel(tile, 0, 0) == RGB(0x60, 0x60, 0x60));
  for (POINT p : {POINT{1, 1}, POINT{60, 40}, POINT{130, 145}})
    CHECK(screenPixel(tile, p.x, p.y) == photoPixel(photo, p.x - 1, p.y - 1));
  HWND reference = hwndOf(form.Picture3);
  for (POINT p : {POINT{1, 1}, POINT{300, 200}, POINT{527, 439}})
    CHECK(screenPixel(reference, p.x, p.y) == photoPixel(photo, p.x - 1, p.y - 1));
}

void keys(Form1& form) {
  struct Case {
    const char* name;
    HWND focus;
    std::vector<WORD> keys;
  };
  const Case cases[] = {
      {"tile", hwndOf(form.Picture2[3]), {VK_DOWN, VK_RIGHT, VK_UP, VK_LEFT, VK_LEFT, VK_UP}},
      {"button", hwndOf(form.Command1), {VK_UP, VK_LEFT, VK_DOWN, VK_RIGHT}},
      {"window", hwndOf(form), {VK_RIGHT, VK_DOWN, VK_LEFT}},
      {"reference picture", hwndOf(form.Picture3), {VK_DOWN, VK_UP}},
  };
  for (const Case& c : cases) {
    SetFocus(c.focus);
    pump(20);
    for (WORD vk : c.keys) {
      const int before = gapCell(form);
      // The reference picture has no key-down handler: keys there move nothing.
      const int expected = c.focus == hwndOf(form.Picture3) ? before : gapAfter(before, vk);
      press(vk);
      if (gapCell(form) != expected) std::printf("  with the focus on the %s\n", c.name);
      CHECK(gapCell(form) == expected);
      CHECK(GetFocus() == c.focus);  // arrow keys never move the focus
    }
  }
  CHECK(windowsFollowControls(form));
}

void tabOrder(Form1& form) {
  struct Case {
    HWND from;
    WORD key;
    std::vector<WORD> modifiers;
    int times;
    HWND to;
  };
  HWND tile0 = hwndOf(form.Picture2[0]), tile10 = hwndOf(form.Picture2[10]);
  HWND button = hwndOf(form.Command1), reference = hwndOf(form.Picture3);
  const Case cases[] = {
      {tile0, VK_TAB, {}, 1, hwndOf(form.Picture2[1])},
      {tile0, VK_TAB, {}, 11, button},  // tile 11 is hidden
      {tile10, VK_TAB, {}, 2, reference},
      {reference, VK_TAB, {}, 1, tile0},  // wraps, over the hidden Picture1
      {tile0, VK_TAB, {VK_SHIFT}, 1, reference},
      {button, VK_TAB, {VK_SHIFT}, 1, tile10},
      {hwndOf(form), VK_TAB, {}, 1, tile0},  // from the window itself: the first control
  };
  for (const Case& c : cases) {
    SetFocus(c.from);
    pump(20);
    const int gap = gapCell(form);
    for (int i = 0; i < c.times; ++i) press(c.key, c.modifiers);
    CHECK(GetFocus() == c.to);
    CHECK(gapCell(form) == gap);  // Tab reaches no handler
  }
}

void buttonAndClicks(Form1& form) {
  // Space presses the focused button: a new shuffle, the gap tile still hidden.
  SetFocus(hwndOf(form.Command1));
  pump(20);
  const auto before = cells(form);
  press(VK_SPACE);
  CHECK(cells(form) != before);
  CHECK(!IsWindowVisible(hwndOf(form.Picture2[board::GapTile])));
  CHECK(GetFocus() == hwndOf(form.Command1));

  // A click on a tile in the gap's row slides it into the gap, and takes the focus.
  for (int round = 0; round < 4; ++round) {
    const int gap = gapCell(form);
    const int cell =
        gap % board::Columns == 0 ? gap + board::Columns - 1 : gap - gap % board::Columns;
    int tile = -1;
    for (int k = 0; k < board::GapTile; ++k)
      if (cellOf(form.Picture2[k]) == cell) tile = k;
    if (tile < 0) break;
    click(centreOf(hwndOf(form.Picture2[tile])));
    CHECK(gapCell(form) == cell);
    CHECK(GetFocus() == hwndOf(form.Picture2[tile]));
  }
  CHECK(windowsFollowControls(form));

  // Pressed on a movable tile and released off it: no click.
  const int gap = gapCell(form);
  const int neighbour = gap % board::Columns > 0 ? gap - 1 : gap + 1;
  for (int k = 0; k < board::GapTile; ++k) {
    if (cellOf(form.Picture2[k]) != neighbour) continue;
    POINT from = centreOf(hwndOf(form.Picture2[k]));
    drag(from, {from.x, from.y - 200});
    CHECK(gapCell(form) == gap);
  }
}

// Return presses the focused Shuffle button as Space does, after the key-down handler had the
// key. On the solved board that key brings the congratulation, answered here with Return: that
// Return goes down in the box and comes up at the button, and must press nothing.
void returnOnButton(Form1& form) {
  SetFocus(hwndOf(form.Command1));
  pump(20);
  std::vector<int> codes;
  form.Command1.KeyDown = [&](forms::KeyCode& code, std::int16_t shift) {
    codes.push_back(code);
    form.Command1_KeyDown(code, shift);
  };
  int clicks = 0;
  form.Command1.Click = [&] {
    ++clicks;
    form.Command1_Click();
  };
  const auto before = cells(form);
  press(VK_RETURN);
  CHECK(clicks == 1 && codes == std::vector<int>{13});
  CHECK(cells(form) != before);
  CHECK(GetFocus() == hwndOf(form.Command1));

  form.SetBoard(board::Board());
  const std::size_t shown = boxes.size();
  returnUpLater = true;
  press(VK_RETURN);
  REQUIRE(boxesAnswered(form, shown));
  returnUpLater = false;
  pump(100);
  send({keyInput(VK_RETURN, true)});  // the box's Return comes up at the button
  pump(200);
  CHECK(!(SendMessageW(hwndOf(form.Command1), BM_GETSTATE, 0, 0) & BST_PUSHED));
  CHECK(boxes.size() == shown + 1);
  if (boxes.size() == shown + 1) CHECK(boxes.back().text == "すごいですね！　完成しました");
  CHECK(clicks == 1 && codes == (std::vector<int>{13, 13}));
  for (int k = 0; k < board::TileCount; ++k) CHECK(cellOf(form.Picture2[k]) == k);
  CHECK(GetFocus() == hwndOf(form.Command1));
  form.Command1.KeyDown = [&form](forms::KeyCode& code, std::int16_t shift) {
    form.Command1_KeyDown(code, shift);
  };
  form.Command1.Click = [&form] { form.Command1_Click(); };
}

// Moved to a screen of another scale (WM_DPICHANGED, as Windows sends it; Wine has one screen):
// the window takes the suggested place, its client area is the design's size at the new scale,
// every control stands at its design rectangle mapped edge by edge, the button's caption fits
// inside it in the dialogs' font of that scale, and the icons are the sizes of that scale.
void scaleChanges(Form1& form) {
  HWND window = hwndOf(form);
  for (const UINT dpi : {120u, 144u, 192u, forms::win32::DesignDpi}) {
    RECT before;
    GetWindowRect(window, &before);
    RECT suggested = {before.left + 10, before.top + 20, before.left + 300, before.top + 200};
    SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    pump(100);
    std::printf("  at %u dpi\n", dpi);
    auto device = [dpi](double v) { return static_cast<LONG>(std::lround(v * dpi / 96.0)); };
    RECT now;
    GetWindowRect(window, &now);
    CHECK(now.left == suggested.left && now.top == suggested.top);
    RECT client;
    GetClientRect(window, &client);
    CHECK(client.right == device(1135) && client.bottom == device(512));
    auto placed = [&](const forms::Control& c) {
      RECT r;
      GetWindowRect(hwndOf(c), &r);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      return r.left == device(c.Left()) && r.top == device(c.Top()) &&
             r.right == device(c.Left() + static_cast<float>(c.Width())) &&
             r.bottom == device(c.Top() + static_cast<float>(c.Height()));
    };
    for (int k = 0; k < board::TileCount; ++k) CHECK(placed(form.Picture2[k]));
    CHECK(placed(form.Command1) && placed(form.Picture3));
    // The caption, in the button's font, inside the button with room to spare.
    HWND button = hwndOf(form.Command1);
    HDC dc = GetDC(button);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
    SIZE text;
    GetTextExtentPoint32W(dc, L"シャッフル", 5, &text);
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(button, dc);
    RECT inside;
    GetClientRect(button, &inside);
    CHECK(text.cx + device(12) <= inside.right && metrics.tmHeight + device(6) <= inside.bottom);
    CHECK(metrics.tmHeight >= device(12));  // the font grew with the scale
    // Icons of the sizes this scale asks for: all are in the program.
    for (const auto& [which, metric] :
         {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
      ICONINFO info = {};
      auto* icon =
          reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, static_cast<WPARAM>(which), 0));
      BITMAP bitmap = {};
      if (icon && GetIconInfo(icon, &info)) {
        GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof bitmap, &bitmap);
        if (info.hbmColor) DeleteObject(info.hbmColor);
        if (info.hbmMask) DeleteObject(info.hbmMask);
      }
      CHECK(bitmap.bmWidth == forms::win32::metricForDpi(metric, dpi));
    }
  }
  CHECK(windowsFollowControls(form));
}

void creditsAndTimers(Form1& form) {
  // A timer of the window's keeps ticking while the credits box is up.
  forms::Timer ticker(form, 20);
  int ticks = 0;
  ticker.Tick = [&ticks] { ++ticks; };
  ticker.SetEnabled(true);
  SetFocus(hwndOf(form.Picture2[2]));
  pump(20);
  const auto board = cells(form);
  holdBoxesMs = 400;
  RECT item;
  GetMenuItemRect(hwndOf(form), GetMenu(hwndOf(form)), 0, &item);
  const std::size_t shown = boxes.size();
  click({(item.left + item.right) / 2, (item.top + item.bottom) / 2});
  REQUIRE(boxesAnswered(form, shown));
  pump(200);
  holdBoxesMs = 0;
  ticker.SetEnabled(false);
  CHECK(boxes.size() == shown + 1);  // the credits, and no greeting again
  if (boxes.size() == shown + 1) CHECK(boxes.back().text == "作成：創作計算部");
  CHECK(ticks >= 10);
  CHECK(cells(form) == board);
  CHECK(GetFocus() == hwndOf(form.Picture2[2]));
}

// ---- what a screen reader reads: the form's child windows, through their accessible objects

struct Read {
  HWND hwnd;
  std::string name, description;
  LONG role;
};

BOOL CALLBACK collect(HWND child, LPARAM out) {
  if (IsWindowVisible(child)) reinterpret_cast<std::vector<HWND>*>(out)->push_back(child);
  return TRUE;
}

// Every visible control of the window, as its accessible object (MSAA) says it.
std::vector<Read> readWindow(HWND window) {
  std::vector<HWND> children;
  EnumChildWindows(window, collect, reinterpret_cast<LPARAM>(&children));
  std::vector<Read> read;
  for (HWND child : children) {
    IAccessible* object = nullptr;
    const HRESULT got =
        AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                                   reinterpret_cast<void**>(&object));
    if (FAILED(got) || !object) continue;
    VARIANT self;
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, description = nullptr;
    VARIANT role;
    VariantInit(&role);
    object->get_accName(self, &name);
    object->get_accDescription(self, &description);
    object->get_accRole(self, &role);
    read.push_back({child, narrow(name ? name : L""), narrow(description ? description : L""),
                    role.vt == VT_I4 ? role.lVal : 0});
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
  }
  return read;
}

// "ピース 2行3列" and "位置 2行3列": the cell they name, or -1.
int cellNamed(const std::string& text, const std::string& word) {
  int row = 0, column = 0;
  const std::string form = word + " %d行%d列";
  if (text.rfind(word + " ", 0) != 0 ||
      std::sscanf(text.c_str() + word.size() + 1, "%d", &row) != 1)
    return -1;
  const std::size_t at = text.find("行");
  if (at == std::string::npos ||
      std::sscanf(text.c_str() + at + std::string("行").size(), "%d", &column) != 1)
    return -1;
  (void)form;
  return (row - 1) * board::Columns + (column - 1);
}

// The board as the tiles' names and descriptions say: the piece in each cell, -1 for none.
std::vector<int> readBoard(HWND window, std::map<HWND, int>* tileOf = nullptr) {
  std::vector<int> board(board::Cells, -1);
  for (const Read& r : readWindow(window)) {
    const int piece = cellNamed(r.name, "ピース"), cell = cellNamed(r.description, "位置");
    if (piece < 0 || r.role != ROLE_SYSTEM_PUSHBUTTON) continue;
    if (cell < 0 || board[static_cast<std::size_t>(cell)] != -1) return {};
    board[static_cast<std::size_t>(cell)] = piece;
    if (tileOf) (*tileOf)[r.hwnd] = piece;
  }
  return board;
}

int gapIn(const std::vector<int>& board) {
  for (int c = 0; c < board::Cells; ++c)
    if (board[static_cast<std::size_t>(c)] < 0 ||
        board[static_cast<std::size_t>(c)] == board::GapTile)
      return c;
  return -1;
}

// The board after a key, by the rules: the tile beside the gap, away from the arrow, moves in.
std::vector<int> afterKey(std::vector<int> board, WORD vk) {
  const int gap = gapIn(board), next = gapAfter(gap, vk);
  std::swap(board[static_cast<std::size_t>(gap)], board[static_cast<std::size_t>(next)]);
  return board;
}

// Keys that bring the board home: weighted A* on the Manhattan distance, as the end-to-end tests'.
std::vector<WORD> solve(std::vector<int> start) {
  for (int& t : start)
    if (t < 0) t = board::GapTile;
  auto h = [](const std::vector<int>& b) {
    int d = 0;
    for (int c = 0; c < board::Cells; ++c)
      if (b[static_cast<std::size_t>(c)] != board::GapTile)
        d += std::abs(c / 4 - b[static_cast<std::size_t>(c)] / 4) +
             std::abs(c % 4 - b[static_cast<std::size_t>(c)] % 4);
    return d;
  };
  using Node = std::pair<int, std::vector<int>>;
  std::priority_queue<Node, std::vector<Node>, std::greater<>> frontier;
  std::map<std::vector<int>, std::pair<std::vector<int>, WORD>> came;
  std::map<std::vector<int>, int> cost;
  frontier.push({2 * h(start), start});
  came[start] = {{}, 0};
  cost[start] = 0;
  while (!frontier.empty()) {
    const std::vector<int> at = frontier.top().second;
    frontier.pop();
    if (h(at) == 0 && at[board::GapTile] == board::GapTile) {
      std::vector<WORD> keys;
      for (std::vector<int> b = at; came[b].second; b = came[b].first)
        keys.push_back(came[b].second);
      std::reverse(keys.begin(), keys.end());
      return keys;
    }
    for (WORD vk : std::array<WORD, 4>{VK_DOWN, VK_UP, VK_LEFT, VK_RIGHT}) {
      std::vector<int> next = afterKey(at, vk);
      if (next == at || came.count(next)) continue;
      came[next] = {at, vk};
      cost[next] = cost[at] + 1;
      frontier.push({cost[next] + 2 * h(next), next});
    }
  }
  return {};
}

std::vector<std::pair<DWORD, HWND>> winEvents;  // name and description changes, as announced

void CALLBACK heard(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG child, DWORD, DWORD) {
  if (object == OBJID_CLIENT && child == CHILDID_SELF) winEvents.emplace_back(event, hwnd);
}

// The window's pixels in the rectangle of a control, as on the screen.
std::vector<std::uint32_t> pixelsOf(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  HDC screen = GetDC(hwnd), memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = r.right;
  info.bmiHeader.biHeight = -r.bottom;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, r.right, r.bottom, screen, 0, 0, SRCCOPY);
  const auto* p = static_cast<const std::uint32_t*>(bits);
  std::vector<std::uint32_t> pixels(
      p, p + static_cast<std::size_t>(r.right) * static_cast<std::size_t>(r.bottom));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, screen);
  return pixels;
}

IAccessible* accessibleOf(HWND hwnd) {
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
                             reinterpret_cast<void**>(&object));
  return object;
}

VARIANT self() {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = CHILDID_SELF;
  return v;
}

// The game as a screen reader has it: the tiles found by their names, the board by their
// descriptions, 30 random moves by the keys and by the tiles' default action, each followed and
// heard announced, then a solve to the congratulation.
void accessibility(Form1& form) {
  HWND window = hwndOf(form);
  // A new game: a click on the button named シャッフル. (Space there would first report the
  // solved board the last step left, as any key does.)
  for (const Read& r : readWindow(window))
    if (r.name == "シャッフル") click(centreOf(r.hwnd));
  const std::vector<Read> read = readWindow(window);
  int tiles = 0, references = 0;
  for (const Read& r : read) {
    if (cellNamed(r.name, "ピース") >= 0 && r.role == ROLE_SYSTEM_PUSHBUTTON) {
      ++tiles;
      wchar_t text[64];
      GetWindowTextW(r.hwnd, text, 64);
      CHECK(narrow(text) == r.name);  // the window text is the name too
    }
    if (r.name == "見本の写真" && r.role == ROLE_SYSTEM_GRAPHIC) ++references;
  }
  if (tiles != 11 || references != 1)
    for (const Read& r : read)
      std::printf("  read: '%s' '%s' role %ld\n", r.name.c_str(), r.description.c_str(), r.role);
  CHECK(tiles == 11 && references == 1);

  HWINEVENTHOOK hook =
      SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, heard,
                      GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  CHECK(hook != nullptr);
  SetFocus(hwndOf(form.Picture2[0]));
  pump(50);
  std::mt19937 pick(1221);
  std::map<HWND, int> tileOf;
  std::vector<int> board = readBoard(window, &tileOf);
  CHECK(gapIn(board) >= 0);
  int heardMoves = 0;
  for (int move = 0; move < 30 && !board.empty(); ++move) {
    winEvents.clear();
    std::vector<int> expected;
    if (pick() % 2) {
      const WORD vk = std::array<WORD, 4>{VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}[pick() % 4];
      expected = afterKey(board, vk);
      press(vk);
    } else {
      // A tile beside the gap, pressed as a screen reader presses one: its default action.
      const int gap = gapIn(board);
      std::vector<int> beside;
      if (gap % board::Columns > 0) beside.push_back(gap - 1);
      if (gap % board::Columns < board::Columns - 1) beside.push_back(gap + 1);
      if (gap >= board::Columns) beside.push_back(gap - board::Columns);
      if (gap < board::Cells - board::Columns) beside.push_back(gap + board::Columns);
      const int cell = beside[pick() % beside.size()];
      expected = board;
      std::swap(expected[static_cast<std::size_t>(gap)], expected[static_cast<std::size_t>(cell)]);
      for (const auto& [hwnd, piece] : tileOf) {
        if (piece != board[static_cast<std::size_t>(cell)]) continue;
        IAccessible* object = accessibleOf(hwnd);
        CHECK(object && SUCCEEDED(object->accDoDefaultAction(self())));
        if (object) object->Release();
      }
    }
    if (!pumpUntil([&] { return readBoard(window) == expected; })) {
      std::printf("  move %d: the board as read is not as the rules say\n", move + 1);
      CHECK(!"the moves followed through the descriptions");
      break;
    }
    // Each tile that moved was heard: its description's change, announced.
    for (const auto& [hwnd, piece] : tileOf) {
      const auto at = [piece](const std::vector<int>& b) {
        return std::find(b.begin(), b.end(), piece) - b.begin();
      };
      if (at(board) == at(expected)) continue;
      ++heardMoves;
      CHECK(std::count(winEvents.begin(), winEvents.end(),
                       std::pair<DWORD, HWND>{EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd}) >= 1);
    }
    board = expected;
  }
  CHECK(heardMoves > 0);

  // Solved by the keys found from the board as read; the congratulation, and tile 11 named too.
  const std::size_t shown = boxes.size();
  for (WORD vk : solve(board)) press(vk);
  REQUIRE(boxesAnswered(form, shown));
  CHECK(boxes.size() > shown && boxes.back().text == "すごいですね！　完成しました");
  std::vector<int> home(board::Cells);
  for (int c = 0; c < board::Cells; ++c) home[static_cast<std::size_t>(c)] = c;
  CHECK(readBoard(window) == home);
  UnhookWinEvent(hook);
}

// Each move and each shuffle is also said as a UI Automation notification from the window, where
// Windows has them (10, version 1709, and later). Wine has none: the raising is replaced here by a
// recorder of what would be said, and whether Windows' own is there is reported.
void notifications(Form1& form) {
  std::printf("  UI Automation notifications: %s\n",
              forms::win32::notificationsAvailable()
                  ? "Windows has them"
                  : "none here (Wine, or Windows before 10 1709)");
  std::vector<std::pair<HWND, std::string>> said;
  auto windows = forms::win32::replaceNotificationRaiser([&](HWND hwnd, const std::wstring& text) {
    said.emplace_back(hwnd, narrow(text));
    return S_OK;
  });
  form.SetBoard(board::Board());
  SetFocus(hwndOf(form.Picture2[0]));
  pump(20);
  press(VK_DOWN);  // tile 7 down into the gap
  CHECK(said.size() == 1);
  if (!said.empty())
    CHECK((said.back() ==
           std::pair<HWND, std::string>(hwndOf(form), "ピース 2行4列を位置 3行4列へ")));
  press(VK_LEFT);  // against the right edge: nothing moves, nothing is said
  press('A');
  CHECK(said.size() == 1);
  click(centreOf(hwndOf(form.Command1)));
  CHECK(said.size() == 2);
  if (said.size() == 2) CHECK(said.back().second.starts_with("シャッフルしました。1行目 "));
  forms::win32::replaceNotificationRaiser(windows);
}

// Asked for less motion (client-area animations off), the fireworks show still: the reference
// picture the same from tick to tick and not the photograph; otherwise they move.
void reducedMotion(Form1& form) {
  HWND reference = hwndOf(form.Picture3);
  for (const BOOL animate : {FALSE, TRUE}) {
    CHECK(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0,
                                reinterpret_cast<PVOID>(static_cast<INT_PTR>(animate)), 0));
    board::Board oneMove;
    oneMove.slide(board::Direction::Right);  // tile 10 beside the gap
    form.SetBoard(oneMove);
    pump(50);
    const auto photo = pixelsOf(reference);
    SetFocus(hwndOf(form.Picture2[0]));
    const std::size_t shown = boxes.size();
    press(VK_LEFT);
    REQUIRE(boxesAnswered(form, shown));
    CHECK(pumpUntil([&] { return pixelsOf(reference) != photo; }));
    std::set<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < 6; ++i) {
      pump(60);
      frames.insert(pixelsOf(reference));
    }
    std::printf("  animations %s: %zu different frames of 6\n", animate ? "on" : "off",
                frames.size());
    CHECK(animate ? frames.size() > 1 : frames.size() == 1);
    CHECK(!frames.count(photo));
  }
}

// Files dropped from Explorer, as WM_DROPFILES brings them: a picture becomes the game's (the
// tiles and the reference repainted with it); a file that is no picture gets its message, and
// nothing changes.
HGLOBAL dropOf(const std::wstring& path) {
  const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL memory = GlobalAlloc(GHND, bytes);
  auto* drop = static_cast<DROPFILES*>(GlobalLock(memory));
  drop->pFiles = sizeof(DROPFILES);
  drop->fWide = TRUE;
  auto* names = reinterpret_cast<wchar_t*>(drop + 1);
  std::copy(path.begin(), path.end(), names);  // then two nulls, from GHND's zeroed memory
  GlobalUnlock(memory);
  return memory;
}

void droppedFiles(Form1& form) {
  const std::wstring folder = forms::win32::widen(PUZZLE_TEST_PICTURES);
  const auto photo = form.Picture1.Picture();
  const auto before = pixelsOf(hwndOf(form.Picture3));
  std::size_t shown = boxes.size();
  PostMessageW(hwndOf(form), WM_DROPFILES, reinterpret_cast<WPARAM>(dropOf(folder + L"/text.jpg")),
               0);
  REQUIRE(boxesAnswered(form, shown));
  CHECK(boxes.size() == shown + 1);
  if (boxes.size() == shown + 1)
    CHECK(boxes.back().text == "「text.jpg」を開けませんでした。写真のファイルではありません。");
  CHECK(form.Picture1.Picture() == photo);
  shown = boxes.size();
  PostMessageW(hwndOf(form), WM_DROPFILES,
               reinterpret_cast<WPARAM>(dropOf(folder + L"/orientation-6.jpg")), 0);
  CHECK(pumpUntil([&] { return form.Picture1.Picture() != photo; }));
  CHECK(boxes.size() == shown);
  const auto& picture = *form.Picture1.Picture();
  CHECK(picture.width == 600 && picture.height == 450);
  CHECK((picture.pixel(150, 112) & 0xFF0000) > 0xC00000);  // red at the top left
  // The reference picture's window shows it now.
  CHECK(pumpUntil([&] { return pixelsOf(hwndOf(form.Picture3)) != before; }));
}

// Ctrl+O on a tile: Windows' open dialog, titled 写真を開く; a picture chosen in it becomes the
// game's, a file that is no picture gets its message, and the dialog given up changes nothing.
void openDialog(Form1& form) {
  // As a player types it: the dialog takes no forward slashes in a name.
  std::wstring folder = forms::win32::widen(PUZZLE_TEST_PICTURES);
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  form.Picture2[0].SetFocus();
  auto photo = form.Picture1.Picture();
  const std::size_t opened = boxes.size();
  fileToOpen.clear();
  press('O', {VK_CONTROL});
  REQUIRE(boxesAnswered(form, opened));
  CHECK(boxes.size() == opened + 1 && boxes.back().title == "写真を開く");
  CHECK(form.Picture1.Picture() == photo);

  std::size_t shown = boxes.size();
  fileToOpen = folder + L"\\text.jpg";
  press('O', {VK_CONTROL});
  REQUIRE(boxesAnswered(form, shown + 1));
  CHECK(boxes.size() == shown + 2);
  if (boxes.size() == shown + 2)
    CHECK(boxes.back().text == "「text.jpg」を開けませんでした。写真のファイルではありません。");
  CHECK(form.Picture1.Picture() == photo);

  shown = boxes.size();
  fileToOpen = folder + L"\\orientation-3.jpg";
  press('O', {VK_CONTROL});
  CHECK(pumpUntil([&] { return form.Picture1.Picture() != photo; }));
  REQUIRE(boxesAnswered(form, shown));
  CHECK(boxes.size() == shown + 1);  // the dialog, and no message
  const auto& picture = *form.Picture1.Picture();
  CHECK((picture.pixel(150, 112) & 0xFF0000) > 0xC00000);  // red at the top left, upright
  fileToOpen.clear();
}

// Key codes and shift state as Windows gives them, on a plain form of the back end's.
void keyCodes() {
  forms::Form form;
  form.SetClientSize(300, 200);
  forms::PictureBox box(form, 10, 10, 100, 100);
  forms::CommandButton button(form, 150, 10, 100, 30, "OK");
  std::vector<std::pair<int, int>> got;
  int clicks = 0;
  box.KeyDown = [&got](forms::KeyCode& code, std::int16_t shift) { got.emplace_back(code, shift); };
  form.KeyDown = box.KeyDown;
  box.Click = [&clicks] { ++clicks; };
  form.Show();
  pump(300);

  struct Case {
    WORD vk;
    std::vector<WORD> modifiers;
    std::vector<std::pair<int, int>> events;  // code, shift: modifiers are key-down events too
  };
  const Case cases[] = {
      {VK_LEFT, {}, {{37, 0}}},
      {'A', {}, {{65, 0}}},
      {'A', {VK_SHIFT}, {{16, 1}, {65, 1}}},
      {VK_F5, {VK_CONTROL}, {{17, 2}, {116, 2}}},
      {'X', {VK_MENU}, {{18, 4}, {88, 4}}},
      {VK_RETURN, {}, {{13, 0}}},
      {VK_ESCAPE, {}, {{27, 0}}},
      {VK_SPACE, {}, {{32, 0}}},
      {VK_NUMPAD7, {}, {{103, 0}}},
  };
  for (HWND focus : {hwndOf(box), hwndOf(form)}) {
    for (const Case& c : cases) {
      SetFocus(focus);
      pump(20);
      got.clear();
      press(c.vk, c.modifiers);
      if (got != c.events) std::printf("  key %u\n", c.vk);
      CHECK(got == c.events);
    }
  }

  // Each press of a double click counts as a click.
  const POINT at = centreOf(hwndOf(box));
  SetCursorPos(at.x, at.y);
  pump(20);
  send({mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP),
        mouseInput(MOUSEEVENTF_LEFTDOWN), mouseInput(MOUSEEVENTF_LEFTUP)});
  pump(200);
  CHECK(clicks == 2);
  form.Close();
  pump(100);
  CHECK(!form.Visible());
}

}  // namespace

int main() {
  int argc = 0;
  char* argv[] = {nullptr};
  forms::Application app(argc, argv);
  SetTimer(nullptr, 0, 50, answerBoxes);
  const std::pair<const char*, void (*)(Form1&)> steps[] = {
      {"greetings and layout", greetingsAndLayout},
      {"painting", painting},
      {"keys", keys},
      {"tab order", tabOrder},
      {"button and clicks", buttonAndClicks},
      {"Return on the button", returnOnButton},
      {"screen scales", scaleChanges},
      {"credits and timers", creditsAndTimers},
      {"accessibility", accessibility},
      {"notifications", notifications},
      {"reduced motion", reducedMotion},
      {"dropped files", droppedFiles},
      {"the open dialog", openDialog}};
  {
    Form1 form;
    for (const auto& [name, step] : steps) {
      const int before = failures;
      step(form);
      std::printf("%s: %s\n", name, failures == before ? "ok" : "FAILED");
      std::fflush(stdout);
    }
  }
  const int before = failures;
  keyCodes();
  std::printf("key codes, shift state, double click: %s\n", failures == before ? "ok" : "FAILED");
  std::printf(failures ? "%d checks failed\n" : "all checks passed\n", failures);
  return failures ? 1 : 0;
}
