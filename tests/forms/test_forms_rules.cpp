// test_forms_rules.cpp: the forms layer's own rules, which every back end shares, on the headless
// back end: the test reports what a platform would (presses, keys, Tab, activation) and reads
// what the peers were told. What a click is, which keys press a button, the walk of the tab
// order, the shift state, when Activate runs, which form a box belongs to, device pixels, what a
// picture area's drawing keeps, the filter that resamples pictures.
#include <QRegularExpression>
#include <QTest>
#include <chrono>
#include <cmath>

#include "forms/command_button.h"
#include "forms/device.h"
#include "forms/form.h"
#include "forms/headless/headless.h"
#include "forms/menu_item.h"
#include "forms/message_box.h"
#include "forms/picture_box.h"
#include "forms/random.h"

Q_DECLARE_METATYPE(forms::Modifiers)

namespace {

using forms::headless::stateOf;

// A form with five picture areas a to e and a button, visible ones as `visible` says.
struct SmallForm : forms::Form {
  forms::PictureBox a{*this, 0, 0, 10, 10}, b{*this, 10, 0, 10, 10}, c{*this, 20, 0, 10, 10},
      d{*this, 30, 0, 10, 10}, e{*this, 40, 0, 10, 10};
  forms::CommandButton button{*this, 0, 20, 50, 20, "OK"};
  int clicks = 0, buttonClicks = 0, activations = 0;
  std::vector<int> keys;  // codes the button's key-down handler saw

  explicit SmallForm(const QString& visible = "abcde") {
    for (auto [name, box] : named())
      if (!visible.contains(name)) box->SetVisible(false);
    a.Click = [this] { ++clicks; };
    button.Click = [this] { ++buttonClicks; };
    button.KeyDown = [this](forms::KeyCode& k, std::int16_t) { keys.push_back(k); };
    Activate = [this] { ++activations; };
  }
  std::vector<std::pair<QChar, forms::PictureBox*>> named() {
    return {{'a', &a}, {'b', &b}, {'c', &c}, {'d', &d}, {'e', &e}};
  }
  QString focusName() {
    for (auto [name, box] : named())
      if (forms::headless::focused() == box) return name;
    if (forms::headless::focused() == &button) return QStringLiteral("button");
    return QStringLiteral("none");
  }
  forms::Control& byName(const QString& name) {
    if (name == "button") return button;
    for (auto [n, box] : named())
      if (name == n) return *box;
    qFatal("no control %s", qPrintable(name));
  }
};

void click(forms::Control& control) {
  control.firePress(forms::MouseButton::Main);
  control.fireRelease(forms::MouseButton::Main, true);
}

void activate(forms::Form& form, bool active = true) {
  forms::headless::stateOf(form).active = active;
  if (active) form.fireActivated();
}

}  // namespace

class FormsRulesTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    forms::headless::runPosted();
    forms::headless::boxes().clear();
    forms::headless::whileShown = nullptr;
  }

  // Steps: p/q the main/other button pressed, r/o the main button released over/off the
  // control, s the other button released over it, l the pointer taken away.
  void clicks_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("clicks");
    QTest::newRow("pressed and released on it") << "pr" << 1;
    QTest::newRow("released off it") << "po" << 0;
    QTest::newRow("the other button") << "qs" << 0;
    QTest::newRow("a release with no press") << "r" << 0;
    QTest::newRow("the pointer taken away between") << "plr" << 0;
    QTest::newRow("a double click is two clicks") << "prpr" << 2;
    QTest::newRow("the other button's release between") << "psr" << 1;
    QTest::newRow("one press, two releases") << "prr" << 1;
    QTest::newRow("off, then on again") << "popr" << 1;
  }

  void clicks() {
    QFETCH(QString, steps);
    QFETCH(int, clicks);
    SmallForm form;
    using forms::MouseButton;
    for (const QChar step : steps) {
      switch (step.toLatin1()) {
        case 'p': form.a.firePress(MouseButton::Main); break;
        case 'q': form.a.firePress(MouseButton::Other); break;
        case 'r': form.a.fireRelease(MouseButton::Main, true); break;
        case 'o': form.a.fireRelease(MouseButton::Main, false); break;
        case 's': form.a.fireRelease(MouseButton::Other, true); break;
        case 'l': form.a.firePressLost(); break;
      }
    }
    QCOMPARE(form.clicks, clicks);
  }

  // The main button's press gives the control the focus; the other's does not.
  void pressGivesFocus() {
    SmallForm form;
    form.d.SetFocus();
    form.a.firePress(forms::MouseButton::Other);
    QCOMPARE(form.focusName(), QStringLiteral("d"));
    form.a.firePress(forms::MouseButton::Main);
    QCOMPARE(form.focusName(), QStringLiteral("a"));
  }

  void tabWalk_data() {
    QTest::addColumn<QString>("visible");
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("to");
    QTest::newRow("to the next") << "abcde"
                                 << "a" << false << "b";
    QTest::newRow("back to the one before") << "abcde"
                                            << "c" << true << "b";
    QTest::newRow("past hidden ones") << "abde"
                                      << "b" << false << "d";
    QTest::newRow("back past hidden ones") << "abde"
                                           << "d" << true << "b";
    QTest::newRow("from the last, around to the first") << "abcde"
                                                        << "button" << false << "a";
    QTest::newRow("from the first, back around to the last") << "abcde"
                                                             << "a" << true << "button";
    QTest::newRow("around, past a hidden first") << "bcde"
                                                 << "button" << false << "b";
    QTest::newRow("from none, to the first shown") << "bcde"
                                                   << "none" << false << "b";
    QTest::newRow("from none backwards, to the last") << "abcde"
                                                      << "none" << true << "button";
    QTest::newRow("the only one shown stays") << ""
                                              << "button" << false << "button";
  }

  void tabWalk() {
    QFETCH(QString, visible);
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, to);
    SmallForm form(visible);
    if (from != "none") form.byName(from).SetFocus();
    QCOMPARE(form.focusName(), from);
    form.fireTab(backwards);
    QCOMPARE(form.focusName(), to);
  }

  // A tab order set by the program; controls it leaves out follow in the order they were made.
  void tabOrderAsSet() {
    SmallForm form;
    form.SetTabOrder({&form.e, &form.button, &form.a});
    QStringList walked;
    form.e.SetFocus();
    for (int i = 0; i < 6; ++i) {
      form.fireTab(false);
      walked << form.focusName();
    }
    QCOMPARE(walked.join(' '), QStringLiteral("button a b c d e"));
  }

  void shiftState_data() {
    QTest::addColumn<forms::Modifiers>("held");
    QTest::addColumn<int>("shift");
    QTest::newRow("none") << forms::Modifiers{} << 0;
    QTest::newRow("Shift") << forms::Modifiers{.shift = true} << 1;
    QTest::newRow("Ctrl") << forms::Modifiers{.ctrl = true} << 2;
    QTest::newRow("Alt") << forms::Modifiers{.alt = true} << 4;
    QTest::newRow("Ctrl+Shift") << forms::Modifiers{.shift = true, .ctrl = true} << 3;
    QTest::newRow("all three") << forms::Modifiers{true, true, true} << 7;
  }

  // The bits a handler gets, from the control's key-down and from the form's alike.
  void shiftState() {
    QFETCH(forms::Modifiers, held);
    QFETCH(int, shift);
    SmallForm form;
    std::vector<std::pair<int, int>> got;
    form.b.KeyDown = [&](forms::KeyCode& k, std::int16_t s) { got.emplace_back(k, s); };
    form.KeyDown = form.b.KeyDown;
    form.b.fireKeyDown(forms::Key::Down, held);
    form.fireKeyDown(forms::Key::A, held);
    QCOMPARE(got, (std::vector<std::pair<int, int>>{{40, shift}, {65, shift}}));
  }

  // Space and Return push the button in after its key-down event, and click it when the same
  // key comes up; the keyboard's repeats push nothing more; another key, or the focus leaving,
  // lets it out without a click.
  void buttonKeys_data() {
    QTest::addColumn<QString>("steps");  // S/R Space/Return down, s/r up, + a repeat, f focus lost
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("pushed");  // after the steps
    QTest::newRow("Space") << "Ss" << 1 << false;
    QTest::newRow("Return") << "Rr" << 1 << false;
    QTest::newRow("held down, repeating") << "S++" << 0 << true;
    QTest::newRow("held down, repeating, let up") << "S++s" << 1 << false;
    QTest::newRow("Return up where Space went down") << "Sr" << 0 << true;
    QTest::newRow("up with no down here") << "s" << 0 << false;
    QTest::newRow("the focus left between") << "Sfs" << 0 << false;
    QTest::newRow("Return while Space holds it") << "SRrs" << 1 << false;
    QTest::newRow("a repeat of Space held down elsewhere, let up") << "+s" << 0 << false;
  }

  void buttonKeys() {
    QFETCH(QString, steps);
    QFETCH(int, clicks);
    QFETCH(bool, pushed);
    SmallForm form;
    forms::KeyCode last = forms::Key::Space;
    for (const QChar step : steps) {
      const char s = step.toLatin1();
      if (s == 'S' || s == 'R')
        form.button.fireKeyDown(last = s == 'S' ? forms::Key::Space : forms::Key::Return, {});
      if (s == '+') form.button.fireKeyDown(last, {}, true);
      if (s == 's' || s == 'r')
        form.button.fireKeyUp(s == 's' ? forms::Key::Space : forms::Key::Return);
      if (s == 'f') form.button.fireFocusLost();
    }
    QCOMPARE(form.buttonClicks, clicks);
    QCOMPARE(stateOf(form.button).pushed, pushed);
    QCOMPARE(static_cast<int>(form.keys.size()),
             static_cast<int>(steps.count(QRegularExpression("[SR+]"))));
  }

  // Tab away from the button while Space holds it in: the platform reports the focus lost, the
  // button lets go, and Space coming up (at the next control) clicks nothing.
  void tabAwayFromAHeldButton() {
    SmallForm form;
    form.button.SetFocus();
    form.button.fireKeyDown(forms::Key::Space, {});
    QVERIFY(stateOf(form.button).pushed);
    form.fireTab(false);
    QCOMPARE(form.focusName(), QStringLiteral("a"));
    QVERIFY(!stateOf(form.button).pushed);
    form.button.fireKeyUp(forms::Key::Space);
    form.a.fireKeyUp(forms::Key::Space);
    QCOMPARE(form.buttonClicks, 0);
  }

  // While a message box is up, what a back end reports of the user's input reaches no handler:
  // a click, a key on a control or on the form, Tab, the button's keys, a menu choice, a screen
  // reader's press. Once it is closed, input goes through again.
  void inputDroppedWhileABoxIsUp() {
    SmallForm form;
    forms::MenuItem item(form, "作成者");
    int keys = 0, menuChoices = 0;
    form.KeyDown = [&](forms::KeyCode&, std::int16_t) { ++keys; };
    form.a.KeyDown = form.KeyDown;
    item.Click = [&] { ++menuChoices; };
    form.a.SetFocus();
    forms::headless::whileShown = [&](const forms::headless::Box&) {
      QVERIFY(forms::MessageBoxUp());
      form.a.firePress(forms::MouseButton::Main);
      form.a.fireRelease(forms::MouseButton::Main, true);
      form.a.fireClick();
      form.a.fireKeyDown(forms::Key::Down, {});
      form.fireKeyDown(forms::Key::Down, {});
      form.fireTab(false);
      form.button.fireKeyDown(forms::Key::Space, {});
      form.button.fireKeyUp(forms::Key::Space);
      item.fireClick();
    };
    forms::MsgBox("本文", 64, "題名");
    QVERIFY(!forms::MessageBoxUp());
    QCOMPARE(form.clicks, 0);
    QCOMPARE(keys, 0);
    QCOMPARE(form.buttonClicks, 0);
    QVERIFY(form.keys.empty());
    QCOMPARE(menuChoices, 0);
    QCOMPARE(form.focusName(), QStringLiteral("a"));
    forms::headless::whileShown = nullptr;
    click(form.a);
    form.a.fireKeyDown(forms::Key::Down, {});
    item.fireClick();
    QCOMPARE(form.clicks, 1);
    QCOMPARE(keys, 1);
    QCOMPARE(menuChoices, 1);
  }

  // F10, or Alt let go with no other key since it went down, takes the keyboard to the menu bar
  // when it comes up; not with Shift or Ctrl (F10), not after another key, not when the key's own
  // handler showed a box. Steps: f/F F10 down/up, a/A Alt down/up, s Shift+F10 down, x/X the key A
  // down/up, + a repeat of the last key down, b a box shown by the next key's handler; on the
  // picture area, or on the form with no control focused.
  void menuKeys_data() {
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("onForm");
    QTest::addColumn<int>("entered");
    QTest::newRow("F10") << "fF" << false << 1;
    QTest::newRow("Alt") << "aA" << false << 1;
    QTest::newRow("F10 held down, repeating") << "f++F" << false << 1;
    QTest::newRow("F10 with no control focused") << "fF" << true << 1;
    QTest::newRow("Alt with no control focused") << "aA" << true << 1;
    QTest::newRow("Shift+F10") << "sF" << false << 0;
    QTest::newRow("Alt, then another key") << "axXA" << false << 0;
    QTest::newRow("F10 up with no down") << "F" << false << 0;
    QTest::newRow("another key's up between") << "fxF" << false << 0;
    QTest::newRow("F10 whose handler shows a box") << "bfF" << false << 0;
    QTest::newRow("twice") << "fFaA" << false << 2;
  }

  void menuKeys() {
    QFETCH(QString, steps);
    QFETCH(bool, onForm);
    QFETCH(int, entered);
    SmallForm form;
    bool showBox = false;
    const auto handler = [&](forms::KeyCode&, std::int16_t) {
      if (showBox) forms::MsgBox("本文", 64, "題名");
      showBox = false;
    };
    form.a.KeyDown = handler;
    form.KeyDown = handler;
    if (onForm)
      form.a.SetVisible(false);  // hidden, it has no focus: nothing has it
    else
      form.a.SetFocus();
    const auto down = [&](forms::KeyCode code, forms::Modifiers held, bool repeat = false) {
      if (onForm)
        form.fireKeyDown(code, held);
      else
        form.a.fireKeyDown(code, held, repeat);
    };
    const auto up = [&](forms::KeyCode code) {
      if (onForm)
        form.fireKeyUp(code);
      else
        form.a.fireKeyUp(code);
    };
    forms::KeyCode last = forms::Key::Unknown;
    for (const QChar step : steps) {
      switch (step.toLatin1()) {
        case 'f': down(last = forms::Key::F10, {}); break;
        case 's': down(last = forms::Key::F10, {.shift = true}); break;
        case 'a': down(last = forms::Key::Menu, {.alt = true}); break;
        case 'x': down(last = forms::Key::A, {}); break;
        case '+': down(last, {}, true); break;
        case 'F': up(forms::Key::F10); break;
        case 'A': up(forms::Key::Menu); break;
        case 'X': up(forms::Key::A); break;
        case 'b': showBox = true; break;
      }
    }
    QCOMPARE(stateOf(form).menuBarEntered, entered);
  }

  // The pointer holds it in while it holds it down; it is out again before the click's handler
  // runs (which may show a box).
  void buttonPointer() {
    SmallForm form;
    bool pushedInHandler = true;
    form.button.Click = [&] { pushedInHandler = stateOf(form.button).pushed; };
    form.button.firePress(forms::MouseButton::Main);
    QVERIFY(stateOf(form.button).pushed);
    form.button.fireRelease(forms::MouseButton::Main, true);
    QVERIFY(!stateOf(form.button).pushed);
    QVERIFY(!pushedInHandler);
    form.button.firePress(forms::MouseButton::Main);
    form.button.firePressLost();
    QVERIFY(!stateOf(form.button).pushed);
  }

  // Activate runs once the platform's activation is over, only if the form is still active then,
  // once, and again only after another of the program's forms was active.
  void activation() {
    SmallForm form, other;
    activate(form);
    QCOMPARE(form.activations, 0);
    QCOMPARE(forms::headless::runPosted(), 1);
    QCOMPARE(form.activations, 1);
    activate(form);  // back from a message box, or another program
    forms::headless::runPosted();
    QCOMPARE(form.activations, 1);
    activate(form, false);
    activate(other);
    forms::headless::runPosted();
    QCOMPARE(other.activations, 1);
    activate(other, false);
    activate(form);
    activate(form, false);  // lost again before the activation was over
    forms::headless::runPosted();
    QCOMPARE(form.activations, 1);
    activate(form);
    forms::headless::runPosted();
    QCOMPARE(form.activations, 2);
  }

  // A form gone before its activation is over runs nothing: its Activate is not called, and no
  // form is the program's active one.
  void activationOfAFormGone() {
    int activations = 0;
    {
      SmallForm form;
      form.Activate = [&activations] { ++activations; };
      activate(form);
    }
    QCOMPARE(forms::headless::runPosted(), 1);
    QCOMPARE(activations, 0);
    QCOMPARE(forms::Form::current(), nullptr);
  }

  void messageIcons_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("icon");
    QTest::newRow("0, OK only") << 0 << int(forms::MessageIcon::None);
    QTest::newRow("16 critical") << 16 << int(forms::MessageIcon::Critical);
    QTest::newRow("32 question") << 32 << int(forms::MessageIcon::Question);
    QTest::newRow("48 exclamation") << 48 << int(forms::MessageIcon::Exclamation);
    QTest::newRow("64 information") << 64 << int(forms::MessageIcon::Information);
    QTest::newRow("64 with buttons' bits") << 64 + 1 << int(forms::MessageIcon::Information);
    QTest::newRow("48 with the default button's bits")
        << 48 + 256 << int(forms::MessageIcon::Exclamation);
  }

  // The icon a style asks for, and the name each back end's table gives it.
  void messageIcons() {
    QFETCH(int, style);
    QFETCH(int, icon);
    QCOMPARE(int(forms::MessageIconFor(style)), icon);
    const forms::PerIcon<int> table = {
        .none = 0, .critical = 16, .question = 32, .exclamation = 48, .information = 64};
    QCOMPARE(table[forms::MessageIconFor(style)], style & 0x70);
  }

  // A box belongs to the active form while it is on screen, else to the one shown last.
  void boxOwner() {
    SmallForm first, second;
    first.Show();
    second.Show();
    QCOMPARE(forms::MsgBox("x", 64, "t"), forms::MsgBoxResultOk);
    activate(first);
    forms::headless::runPosted();
    forms::MsgBox("y", 48, "t");
    first.Close();
    forms::MsgBox("z", 0, "t");
    second.Close();
    forms::MsgBox("w", 0, "t");
    const auto& boxes = forms::headless::boxes();
    QCOMPARE(boxes.size(), std::size_t{4});
    QCOMPARE(boxes[0].owner, &second);
    QCOMPARE(boxes[1].owner, &first);
    QCOMPARE(boxes[1].icon, forms::MessageIcon::Exclamation);
    QCOMPARE(boxes[2].owner, &second);
    QCOMPARE(boxes[3].owner, nullptr);
  }

  // Peers hear of a change, and only of one.
  void peersToldOfChangesOnly() {
    SmallForm form;
    const int placed = stateOf(form.b).placements;
    form.b.SetLeft(10);
    form.b.SetTop(0);
    QCOMPARE(stateOf(form.b).placements, placed);
    form.b.SetLeft(20);
    QCOMPARE(stateOf(form.b).placements, placed + 1);
    QCOMPARE(stateOf(form.b).x, 20);
  }

  void deviceRects_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QRect>("device");  // left, top, width, height
    QTest::newRow("1: as designed") << 1.0 << QRect(10, 16, 132, 147) << QRect(10, 16, 132, 147);
    QTest::newRow("1.5: a tile in column 1")
        << 1.5 << QRect(142, 16, 132, 147) << QRect(213, 24, 198, 221);
    QTest::newRow("1.25: halves rounded up")
        << 1.25 << QRect(10, 16, 132, 147) << QRect(13, 20, 165, 184);
    QTest::newRow("1.25: its neighbour starts where it ends")
        << 1.25 << QRect(142, 163, 132, 147) << QRect(178, 204, 165, 184);
    QTest::newRow("2") << 2.0 << QRect(552, 16, 529, 441) << QRect(1104, 32, 1058, 882);
  }

  void deviceRects() {
    QFETCH(double, scale);
    QFETCH(QRect, design);
    QFETCH(QRect, device);
    const forms::DeviceRect r =
        forms::toDevice(design.x(), design.y(), design.width(), design.height(), scale);
    QCOMPARE(QRect(r.left, r.top, r.width(), r.height()), device);
  }

  // Whatever the scale, rectangles that meet in the design meet on the screen.
  void neighboursMeetAtEveryScale() {
    for (double scale = 1; scale <= 4; scale += 0.05) {
      for (int k = 0; k < 3; ++k) {
        const auto left = forms::toDevice(10 + 132 * k, 16, 132, 147, scale);
        const auto right = forms::toDevice(10 + 132 * (k + 1), 16, 132, 147, scale);
        const auto below = forms::toDevice(10 + 132 * k, 16 + 147, 132, 147, scale);
        QVERIFY2(left.right == right.left && left.bottom == below.top,
                 qPrintable(QString::number(scale)));
      }
    }
  }

  // The drawing keeps what the area could show when it was drawn: a part that a smaller area cut
  // off stays cut off when the area grows again, at any screen scale; what is drawn after the
  // growing shows in full. Widths of the area in turn, then the painted pixels in the last width.
  void drawingThroughResizes_data() {
    QTest::addColumn<QList<int>>("widths");  // before painting, then after it
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("paintedWidth");
    QTest::newRow("grown") << QList<int>{10, 16} << 1.0 << 10;
    QTest::newRow("shrunk") << QList<int>{10, 6} << 1.0 << 6;
    QTest::newRow("shrunk, grown again") << QList<int>{10, 4, 16} << 1.0 << 4;
    QTest::newRow("shrunk, grown again, scale 2") << QList<int>{10, 4, 16} << 2.0 << 8;
    QTest::newRow("grown, then painted") << QList<int>{16} << 1.0 << 16;
  }

  void drawingThroughResizes() {
    QFETCH(QList<int>, widths);
    QFETCH(double, scale);
    QFETCH(int, paintedWidth);
    SmallForm form;
    form.a.SetScaleMode(forms::ScaleMode::Pixel);
    form.a.SetWidth(widths.takeFirst());
    auto source = std::make_shared<forms::Image>(32, 10, forms::toArgb(0x0000FF));
    form.a.PaintPicture(source, 0, 0, 32, 10, 0, 0, 32, 10);
    for (int width : widths) form.a.SetWidth(width);
    const int shownWidth = forms::toDevice(form.a.Width(), scale);
    const forms::Image shown = form.a.compose(shownWidth, forms::toDevice(10, scale), scale);
    const std::uint32_t background = forms::toArgb(forms::SystemFaceColor);
    for (int x = 0; x < shownWidth; ++x)
      QVERIFY2(shown.pixel(x, 3) == (x < paintedWidth ? source->pixel(0, 0) : background),
               qPrintable(QString::number(x)));
  }

  // A picture painted one to one shows, at each pixel of the area, the source pixel as far from
  // the painted corner, and only where that pixel exists and the area reaches: a rectangle that
  // runs past the picture's edges, or the area's, leaves the rest as it was.
  void paintedOneToOne_data() {
    QTest::addColumn<QRect>("to");     // where in the area, at its own scale
    QTest::addColumn<QPoint>("from");  // the source rectangle's corner; it is as large as `to`
    QTest::addColumn<double>("scale");
    QTest::newRow("inside") << QRect(1, 2, 4, 3) << QPoint(2, 1) << 1.0;
    QTest::newRow("past the right and bottom of the picture")
        << QRect(0, 0, 9, 8) << QPoint(3, 2) << 1.0;
    QTest::newRow("before the left and top of the picture")
        << QRect(0, 0, 6, 5) << QPoint(-3, -2) << 1.0;
    QTest::newRow("past the area's edges") << QRect(6, 7, 8, 6) << QPoint(0, 0) << 1.0;
    QTest::newRow("from before the area's corner") << QRect(-2, -3, 7, 7) << QPoint(1, 1) << 1.0;
    QTest::newRow("past every edge, scale 2") << QRect(-1, 2, 12, 9) << QPoint(-2, 1) << 2.0;
  }

  void paintedOneToOne() {
    QFETCH(QRect, to);
    QFETCH(QPoint, from);
    QFETCH(double, scale);
    SmallForm form;
    form.a.SetScaleMode(forms::ScaleMode::Pixel);
    auto source = std::make_shared<forms::Image>(8, 6);
    for (int y = 0; y < source->height; ++y)
      for (int x = 0; x < source->width; ++x)
        source->setPixel(x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 8 | y));
    form.a.PaintPicture(source, static_cast<float>(to.x()), static_cast<float>(to.y()),
                        static_cast<float>(to.width()), static_cast<float>(to.height()),
                        static_cast<float>(from.x()), static_cast<float>(from.y()),
                        static_cast<float>(to.width()), static_cast<float>(to.height()));
    // At another scale, each source pixel stands for a square of screen pixels.
    const auto k = static_cast<int>(scale);
    const forms::Resampler nearest = [](const forms::Image& in, int w, int h) {
      forms::Image out(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          out.setPixel(x, y, in.pixel(x * in.width / w, y * in.height / h));
      return out;
    };
    const forms::Image shown = form.a.compose(10 * k, 10 * k, scale, nearest);
    const std::uint32_t background = forms::toArgb(forms::SystemFaceColor);
    for (int y = 0; y < shown.height; ++y) {
      for (int x = 0; x < shown.width; ++x) {
        const int u = x / k - to.x() + from.x(), v = y / k - to.y() + from.y();
        const bool painted = to.contains(x / k, y / k) && source->contains(u, v);
        QVERIFY2(shown.pixel(x, y) == (painted ? source->pixel(u, v) : background),
                 qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
      }
    }
  }

  // The forms layer's own filter: a picture at its own size comes back as it is; a flat colour
  // stays exactly that colour at any size, channels in place; a one-pixel checkerboard reduced
  // comes out an even grey (every source pixel counts), not black, white or stripes.
  void resample_data() {
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QSize>("from");
    QTest::addColumn<QSize>("to");
    QTest::newRow("same size") << "gradient" << QSize(40, 30) << QSize(40, 30);
    QTest::newRow("flat, enlarged") << "flat" << QSize(40, 30) << QSize(53, 41);
    QTest::newRow("flat, reduced") << "flat" << QSize(40, 30) << QSize(13, 9);
    QTest::newRow("flat, to one pixel") << "flat" << QSize(40, 30) << QSize(1, 1);
    QTest::newRow("checkerboard, halved") << "checkerboard" << QSize(40, 30) << QSize(20, 15);
    QTest::newRow("checkerboard, to a third") << "checkerboard" << QSize(60, 30) << QSize(20, 10);
  }

  void resample() {
    QFETCH(QString, picture);
    QFETCH(QSize, from);
    QFETCH(QSize, to);
    forms::Image source(from.width(), from.height());
    for (int y = 0; y < source.height; ++y)
      for (int x = 0; x < source.width; ++x) {
        const auto v =
            static_cast<std::uint32_t>(picture == "checkerboard" ? ((x + y) % 2) * 255 : x * 6 + y);
        source.setPixel(x, y, picture == "flat" ? 0xFFC86432u : 0xFF000000u | v << 16 | v << 8 | v);
      }
    const forms::Image result = forms::Resample(source, to.width(), to.height());
    QCOMPARE(QSize(result.width, result.height), to);
    for (int y = 0; y < to.height(); ++y)
      for (int x = 0; x < to.width(); ++x) {
        const std::uint32_t p = result.pixel(x, y);
        const QString at = QStringLiteral("%1, %2: %3").arg(x).arg(y).arg(p, 8, 16);
        if (picture == "checkerboard")
          QVERIFY2(p >> 24 == 0xFF && std::abs(static_cast<int>((p >> 8) & 0xFF) - 128) <= 4,
                   qPrintable(at));
        else
          QVERIFY2(p == (picture == "flat" ? 0xFFC86432u : source.pixel(x, y)), qPrintable(at));
      }
    // With a pause between rows (where the page lets the browser run): the same pixels, and a
    // pause between every two rows made, across (the source's height) and down.
    int pauses = 0;
    const forms::Image paused =
        forms::Resample(source, to.width(), to.height(), [&pauses] { ++pauses; });
    QVERIFY(paused.pixels == result.pixels);
    QCOMPARE(pauses, from.height() + to.height() - 1);
  }

  // Seeding from the clock takes the time of day, read as it seeds (a steady clock would not do:
  // in a browser it counts from the page's loading, the same at every start).
  void clockSeeding() {
    using Clock = std::chrono::system_clock;
    forms::SeededRandom random;
    const auto before = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    random.seedFromClock();
    const auto after = static_cast<std::uint64_t>(Clock::now().time_since_epoch().count());
    QVERIFY2(
        random.state() >= before && random.state() <= after,
        qPrintable(QStringLiteral("%1 not in %2..%3").arg(random.state()).arg(before).arg(after)));
  }

  // Every number is below 1 and a whole multiple of 2^-24; a seed gives the same sequence again.
  void randomNumbers() {
    forms::SeededRandom random(99);
    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
      const float r = random.next();
      QVERIFY(r >= 0.0f && r < 1.0f);
      const double scaled = static_cast<double>(r) * 16777216.0;
      QCOMPARE(scaled, std::floor(scaled));
      sum += r;
    }
    QVERIFY(std::fabs(sum / 100000 - 0.5) < 0.01);
    forms::SeededRandom a(5), b(5);
    for (int i = 0; i < 10; ++i) QCOMPARE(a.next(), b.next());
  }
};

QTEST_APPLESS_MAIN(FormsRulesTest)
#include "test_forms_rules.moc"
