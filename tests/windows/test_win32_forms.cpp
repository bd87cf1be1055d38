// test_win32_forms.cpp: the Win32 back end with the real window, driven by real input
// (SendInput, SetCursorPos) under Wine: message boxes and activation, focus and tab order, key
// codes and shift state, clicks, painting, timers. A console program: it prints each failed
// check and ends with status 1 if any failed.
#include "forms/win32/peers.h"  // windows.h first

#include <oleacc.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <map>
#include <queue>
#include <random>
#include <cmath>
#include <cstdio>
#include <functional>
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

std::string narrow(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n,
                      nullptr, nullptr);
  return utf8;
}

// Handles messages for about `ms` milliseconds.
void pump(int ms = 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  do {
    forms::win32::processPendingMessages();
    Sleep(5);
  } while (std::chrono::steady_clock::now() < end);
}

// Handles messages until `done` holds, for at most `ms` milliseconds.
bool pumpUntil(const std::function<bool()>& done, int ms = 5000) {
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
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) inputs.push_back(keyInput(*it, true));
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
int holdBoxesMs = 0;  // how long a box stays up before Return closes it
bool returnUpLater = false;  // Return goes down in the box; the test lets it up itself
std::chrono::steady_clock::time_point boxSince;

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

// A thread timer: it also runs inside a message box's own loop, which handles this thread's
// messages while the box is up.
void CALLBACK answerBoxes(HWND, UINT, UINT_PTR, DWORD) {
  // The box up now; a later box may get the same handle, so a box counts as new once none was up.
  static HWND current = nullptr;
  HWND box = FindWindowW(L"#32770", nullptr);
  if (!box || !IsWindowVisible(box)) {
    current = nullptr;
    return;
  }
  if (box != current) {
    current = box;
    wchar_t title[256];
    GetWindowTextW(box, title, 256);
    std::wstring text;
    EnumChildWindows(box, findText, reinterpret_cast<LPARAM>(&text));
    boxes.push_back({narrow(title), narrow(text)});
    boxSince = std::chrono::steady_clock::now();
  }
  const auto up = std::chrono::steady_clock::now() - boxSince;
  if (up < std::chrono::milliseconds(holdBoxesMs)) return;
  if (up > std::chrono::milliseconds(holdBoxesMs + 3000)) {
    // Return did not close it: a fault, but the run goes on.
    CHECK(!"a message box closes with Return");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    return;
  }
  if (returnUpLater)
    send({keyInput(VK_RETURN, false)});
  else
    send({keyInput(VK_RETURN, false), keyInput(VK_RETURN, true)});
}

// ---- the board, as the controls say it stands

int cellOf(const forms::PictureBox& tile) { return board::CellAtPosition(tile.Left(), tile.Top()); }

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
  CHECK(pumpUntil([] { return boxes.size() >= 2 && !FindWindowW(L"#32770", nullptr); }));
  pump(200);
  CHECK(boxes.size() == 2);
  if (boxes.size() == 2) {
    CHECK(boxes[0].title == "蒼嶺学舎" && boxes[0].text == "蒼嶺学舎の正面玄関の写真です");
    CHECK(boxes[1].title == "蒼嶺学舎" &&
          boxes[1].text == "左の写真をクリックして、右の写真と同じようにしてください");
  }
  // The activation comes back to the window, and the focus to the control that had it.
  CHECK(GetActiveWindow() == hwndOf(form));
  CHECK(GetFocus() == hwndOf(form.Picture2[0]));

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
  CHECK(!IsWindowVisible(hwndOf(form.Picture1)) && !IsWindowVisible(hwndOf(form.Picture2[board::GapTile])));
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
      {tile0, VK_TAB, {}, 11, button},          // tile 11 is hidden
      {tile10, VK_TAB, {}, 2, reference},
      {reference, VK_TAB, {}, 1, tile0},        // wraps, over the hidden Picture1
      {tile0, VK_TAB, {VK_SHIFT}, 1, reference},
      {button, VK_TAB, {VK_SHIFT}, 1, tile10},
      {hwndOf(form), VK_TAB, {}, 1, tile0},     // from the window itself: the first control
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
    const int cell = gap % board::Columns == 0 ? gap + board::Columns - 1 : gap - gap % board::Columns;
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
  CHECK(pumpUntil([&] { return boxes.size() > shown && !FindWindowW(L"#32770", nullptr); }));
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
  form.Command1.KeyDown = [&form](forms::KeyCode& code, std::int16_t shift) { form.Command1_KeyDown(code, shift); };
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
    for (const auto& [which, metric] : {std::pair{ICON_SMALL, SM_CXSMICON}, std::pair{ICON_BIG, SM_CXICON}}) {
      ICONINFO info = {};
      auto* icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, static_cast<WPARAM>(which), 0));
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
  CHECK(pumpUntil([&] { return boxes.size() > shown && !FindWindowW(L"#32770", nullptr); }));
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
    const HRESULT got = AccessibleObjectFromWindow(child, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible),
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
  if (text.rfind(word + " ", 0) != 0 || std::sscanf(text.c_str() + word.size() + 1, "%d", &row) != 1) return -1;
  const std::size_t at = text.find("行");
  if (at == std::string::npos || std::sscanf(text.c_str() + at + std::string("行").size(), "%d", &column) != 1) return -1;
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
    if (board[static_cast<std::size_t>(c)] < 0 || board[static_cast<std::size_t>(c)] == board::GapTile) return c;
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
        d += std::abs(c / 4 - b[static_cast<std::size_t>(c)] / 4) + std::abs(c % 4 - b[static_cast<std::size_t>(c)] % 4);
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
      for (std::vector<int> b = at; came[b].second; b = came[b].first) keys.push_back(came[b].second);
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
  std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(r.right) * static_cast<std::size_t>(r.bottom));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(hwnd, screen);
  return pixels;
}

IAccessible* accessibleOf(HWND hwnd) {
  IAccessible* object = nullptr;
  AccessibleObjectFromWindow(hwnd, static_cast<DWORD>(OBJID_CLIENT), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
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
    for (const Read& r : read) std::printf("  read: '%s' '%s' role %ld\n", r.name.c_str(), r.description.c_str(), r.role);
  CHECK(tiles == 11 && references == 1);

  HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_NAMECHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, heard,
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
    if (!pumpUntil([&] { return readBoard(window) == expected; }, 3000)) {
      std::printf("  move %d: the board as read is not as the rules say\n", move + 1);
      CHECK(!"the moves followed through the descriptions");
      break;
    }
    // Each tile that moved was heard: its description's change, announced.
    for (const auto& [hwnd, piece] : tileOf) {
      const auto at = [piece](const std::vector<int>& b) { return std::find(b.begin(), b.end(), piece) - b.begin(); };
      if (at(board) == at(expected)) continue;
      ++heardMoves;
      CHECK(std::count(winEvents.begin(), winEvents.end(), std::pair<DWORD, HWND>{EVENT_OBJECT_DESCRIPTIONCHANGE, hwnd}) >= 1);
    }
    board = expected;
  }
  CHECK(heardMoves > 0);

  // Solved by the keys found from the board as read; the congratulation, and tile 11 named too.
  const std::size_t shown = boxes.size();
  for (WORD vk : solve(board)) press(vk);
  CHECK(pumpUntil([&] { return boxes.size() > shown && !FindWindowW(L"#32770", nullptr); }));
  CHECK(boxes.size() > shown && boxes.back().text == "すごいですね！　完成しました");
  std::vector<int> home(board::Cells);
  for (int c = 0; c < board::Cells; ++c) home[static_cast<std::size_t>(c)] = c;
  CHECK(readBoard(window) == home);
  UnhookWinEvent(hook);
}

// Asked for less motion (client-area animations off), the fireworks show still: the reference
// picture the same from tick to tick and not the photograph; otherwise they move.
void reducedMotion(Form1& form) {
  HWND reference = hwndOf(form.Picture3);
  for (const BOOL animate : {FALSE, TRUE}) {
    CHECK(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(static_cast<INT_PTR>(animate)), 0));
    board::Board oneMove;
    oneMove.moveByKey(board::Arrow::Right);  // tile 10 beside the gap
    form.SetBoard(oneMove);
    pump(50);
    const auto photo = pixelsOf(reference);
    SetFocus(hwndOf(form.Picture2[0]));
    const std::size_t shown = boxes.size();
    press(VK_LEFT);
    CHECK(pumpUntil([&] { return boxes.size() > shown && !FindWindowW(L"#32770", nullptr); }));
    CHECK(pumpUntil([&] { return pixelsOf(reference) != photo; }, 3000));
    std::set<std::vector<std::uint32_t>> frames;
    for (int i = 0; i < 6; ++i) {
      pump(60);
      frames.insert(pixelsOf(reference));
    }
    std::printf("  animations %s: %zu different frames of 6\n", animate ? "on" : "off", frames.size());
    CHECK(animate ? frames.size() > 1 : frames.size() == 1);
    CHECK(!frames.count(photo));
  }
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
      {"greetings and layout", greetingsAndLayout}, {"painting", painting}, {"keys", keys},
      {"tab order", tabOrder}, {"button and clicks", buttonAndClicks},
      {"Return on the button", returnOnButton}, {"screen scales", scaleChanges},
      {"credits and timers", creditsAndTimers}, {"accessibility", accessibility},
      {"reduced motion", reducedMotion}};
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
