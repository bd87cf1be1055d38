// test_forms.cpp: the forms layer on its own on Qt, on a small form: key codes, clicks, persistent
// drawing, message boxes and drops.
#include <QApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTest>

#include "forms/command_button.h"
#include "forms/form.h"
#include "forms/message_box.h"
#include "forms/picture_box.h"
#include "forms/qt/widgets.h"
#include "support.h"

namespace {

// A form with two picture areas and a button, recording what their events deliver.
struct SmallForm : forms::Form {
  forms::PictureBox left{*this, 10, 10, 100, 80};
  forms::PictureBox right{*this, 150, 10, 100, 80};
  forms::CommandButton button{*this, 10, 120, 100, 30, "OK"};
  std::vector<std::pair<int, int>> keys;  // (code, shift)
  int leftClicks = 0, buttonClicks = 0;

  SmallForm() {
    SetClientSize(300, 200);
    left.KeyDown = [this](forms::KeyCode& k, std::int16_t s) { keys.emplace_back(k, s); };
    left.Click = [this] { ++leftClicks; };
    button.Click = [this] { ++buttonClicks; };
    Show();
  }
  QWindow* window() const { return forms::qt::windowOf(*this)->windowHandle(); }
  QPoint at(const forms::Control& c, QPoint offset = {5, 5}) const {
    return forms::qt::widgetOf(c)->mapTo(forms::qt::windowOf(*this), offset);
  }
};

std::shared_ptr<const forms::Image> gradient(int w, int h) {
  auto image = std::make_shared<forms::Image>(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      image->setPixel(
          x, y, 0xFF000000u | static_cast<std::uint32_t>(x << 16 | y << 8 | ((x + y) & 0xFF)));
  return image;
}

}  // namespace

class FormsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { support::quietOffscreenNotices(); }

  void keyCodes_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("shift");
    QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 37 << 0;
    QTest::newRow("Up") << int(Qt::Key_Up) << 0 << 38 << 0;
    QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 39 << 0;
    QTest::newRow("Down") << int(Qt::Key_Down) << 0 << 40 << 0;
    QTest::newRow("letter A") << int(Qt::Key_A) << 0 << 65 << 0;
    QTest::newRow("letter Z") << int(Qt::Key_Z) << 0 << 90 << 0;
    QTest::newRow("digit 0") << int(Qt::Key_0) << 0 << 48 << 0;
    QTest::newRow("digit 9") << int(Qt::Key_9) << 0 << 57 << 0;
    QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 96 << 0;
    QTest::newRow("keypad 9") << int(Qt::Key_9) << int(Qt::KeypadModifier) << 105 << 0;
    QTest::newRow("keypad +") << int(Qt::Key_Plus) << int(Qt::KeypadModifier) << 107 << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 13 << 0;
    QTest::newRow("keypad arrow, Num Lock off")
        << int(Qt::Key_Up) << int(Qt::KeypadModifier) << 38 << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << 112 << 0;
    QTest::newRow("F12") << int(Qt::Key_F12) << 0 << 123 << 0;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0 << 13 << 0;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << 27 << 0;
    QTest::newRow("Space") << int(Qt::Key_Space) << 0 << 32 << 0;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << 8 << 0;
    QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << 46 << 0;
    QTest::newRow("Home") << int(Qt::Key_Home) << 0 << 36 << 0;
    QTest::newRow("Shift alone, itself held") << int(Qt::Key_Shift) << 0 << 16 << 1;
    QTest::newRow("Control alone, itself held") << int(Qt::Key_Control) << 0 << 17 << 2;
    QTest::newRow("Alt alone, itself held") << int(Qt::Key_Alt) << 0 << 18 << 4;
    QTest::newRow("comma") << int(Qt::Key_Comma) << 0 << 188 << 0;
    QTest::newRow("shifted 1 is the 1 key") << int(Qt::Key_Exclam) << 0 << 49 << 0;
  }

  // The key's own code; modifier keys held arrive first as key-down events of their own.
  void keyCodes() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, code);
    QFETCH(int, shift);
    SmallForm form;
    form.left.SetFocus();
    QTest::keyClick(form.window(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(form.keys.size(), std::size_t{1});
    QCOMPARE(form.keys[0].first, code);
    QCOMPARE(form.keys[0].second, shift);
  }

  void shiftStates_data() {
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("shift");
    QTest::newRow("Shift") << int(Qt::ShiftModifier) << 1;
    QTest::newRow("Ctrl") << int(Qt::ControlModifier) << 2;
    QTest::newRow("Alt") << int(Qt::AltModifier) << 4;
    QTest::newRow("Ctrl+Shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << 3;
  }

  void shiftStates() {
    QFETCH(int, modifiers);
    QFETCH(int, shift);
    SmallForm form;
    form.left.SetFocus();
    QTest::keyClick(form.window(), Qt::Key_Down, Qt::KeyboardModifiers(modifiers));
    QVERIFY(!form.keys.empty());
    QCOMPARE(form.keys.back(), std::make_pair(40, shift));
  }

  // A click is the left button pressed and released on the same control; both clicks of a
  // double click count.
  void clicks() {
    SmallForm form;
    QTest::mouseClick(form.window(), Qt::LeftButton, {}, form.at(form.left));
    QCOMPARE(form.leftClicks, 1);
    QTest::mouseDClick(form.window(), Qt::LeftButton, {}, form.at(form.left));
    QCOMPARE(form.leftClicks, 3);
    QTest::mouseClick(form.window(), Qt::RightButton, {}, form.at(form.left));
    QCOMPARE(form.leftClicks, 3);
    QTest::mousePress(form.window(), Qt::LeftButton, {}, form.at(form.left));
    QTest::mouseRelease(form.window(), Qt::LeftButton, {}, form.at(form.right));
    QCOMPARE(form.leftClicks, 3);
  }

  // Arrow keys are key-down events of the button and leave the focus on it.
  void buttonArrowKeys() {
    SmallForm form;
    std::vector<int> codes;
    form.button.KeyDown = [&](forms::KeyCode& k, std::int16_t) { codes.push_back(k); };
    form.button.SetFocus();
    for (Qt::Key k : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
      QTest::keyClick(form.window(), k);
    QCOMPARE(codes, (std::vector<int>{37, 38, 39, 40}));
    QCOMPARE(forms::qt::windowOf(form)->focusWidget(), forms::qt::widgetOf(form.button));
    QCOMPARE(form.buttonClicks, 0);
  }

  // Space and Return press the focused button: the key-down event first, the click when the
  // same key comes up, once however long it is held.
  void buttonPressKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("code");
    QTest::newRow("Space") << int(Qt::Key_Space) << 32;
    QTest::newRow("Return") << int(Qt::Key_Return) << 13;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << 13;
  }

  void buttonPressKeys() {
    QFETCH(int, key);
    QFETCH(int, code);
    SmallForm form;
    std::vector<int> codes;
    form.button.KeyDown = [&](forms::KeyCode& k, std::int16_t) {
      codes.push_back(k);
      QCOMPARE(form.buttonClicks, 0);  // the key-down event comes before the click
    };
    form.button.SetFocus();
    const auto* widget = qobject_cast<const QPushButton*>(forms::qt::widgetOf(form.button));
    QTest::simulateEvent(form.window(), true, key, Qt::NoModifier, QString(), false);
    QVERIFY(widget->isDown());
    for (int i = 0; i < 3; ++i)
      QTest::simulateEvent(form.window(), true, key, Qt::NoModifier, QString(), true);
    QCOMPARE(form.buttonClicks, 0);
    QTest::simulateEvent(form.window(), false, key, Qt::NoModifier, QString(), false);
    QCOMPARE(form.buttonClicks, 1);
    QVERIFY(!widget->isDown());
    QCOMPARE(codes, std::vector<int>(4, code));
  }

  // A key that went down elsewhere clicks nothing when it comes up on the button, and neither
  // does one whose press the button lost the focus in.
  void buttonPressNeedsItsOwnKeyDown() {
    SmallForm form;
    form.left.SetFocus();
    QTest::keyPress(form.window(), Qt::Key_Return);
    form.button.SetFocus();
    QTest::keyRelease(form.window(), Qt::Key_Return);
    QCOMPARE(form.buttonClicks, 0);
    QTest::keyPress(form.window(), Qt::Key_Space);
    form.left.SetFocus();
    form.button.SetFocus();
    QTest::keyRelease(form.window(), Qt::Key_Space);
    QCOMPARE(form.buttonClicks, 0);
    QTest::keyPress(form.window(), Qt::Key_Return);
    QTest::keyRelease(form.window(), Qt::Key_Space);  // another key coming up
    QCOMPARE(form.buttonClicks, 0);
    QTest::keyRelease(form.window(), Qt::Key_Return);
    QCOMPARE(form.buttonClicks, 1);
  }

  // Keys reach the form's own handler only while none of its controls has the focus; a control
  // without a handler swallows them.
  void formKeysOnlyWithoutFocus() {
    SmallForm form;
    int formKeys = 0;
    form.KeyDown = [&](forms::KeyCode&, std::int16_t) { ++formKeys; };
    form.right.SetFocus();  // no handler
    QTest::keyClick(form.window(), Qt::Key_Down);
    QCOMPARE(formKeys, 0);
    forms::qt::windowOf(form)->focusWidget()->clearFocus();
    QTest::keyClick(form.window(), Qt::Key_Down);
    QCOMPARE(formKeys, 1);
    QVERIFY(form.keys.empty());
  }

  // What is painted stays with the area: through hiding, showing and moving.
  void persistentDrawing() {
    SmallForm form;
    const auto source = gradient(200, 200);
    form.left.SetScaleMode(forms::ScaleMode::Pixel);
    form.left.PaintPicture(source, 0, 0, 120, 90, 30, 40, 120, 90);
    form.left.SetVisible(false);
    form.left.SetVisible(true);
    form.left.SetLeft(160);
    form.left.SetTop(100);
    QCOMPARE(forms::qt::widgetOf(form.left)->pos(), QPoint(160, 100));
    const QImage shown = support::grab(forms::qt::widgetOf(form.left));
    QCOMPARE(shown.pixel(0, 0), source->pixel(30, 40));
    QCOMPARE(shown.pixel(99, 79), source->pixel(129, 119));  // clipped to the area, not scaled
  }

  // In twips, 15 units make a pixel.
  void paintPictureInTwips() {
    SmallForm form;
    const auto source = gradient(50, 50);
    QCOMPARE(form.right.GetScaleMode(), forms::ScaleMode::Twip);
    form.right.PaintPicture(source, 150, 300, 150, 150, 75, 0, 150, 150);
    const forms::Image shown = form.right.compose(100, 80);
    const std::uint32_t background = forms::toArgb(forms::SystemFaceColor);
    QCOMPARE(shown.pixel(10, 20), source->pixel(5, 0));
    QCOMPARE(shown.pixel(19, 29), source->pixel(14, 9));
    QCOMPARE(shown.pixel(9, 20), background);   // left of the rectangle: nothing drawn
    QCOMPARE(shown.pixel(20, 20), background);  // right of it
  }

  // What an area shows on a screen of another scale: the frame a whole number of device pixels
  // wide, the painted picture resampled from its source once for every area that shows it and
  // copied one to one from there, the stored picture resampled the same way, and circles drawn
  // again at the scale.
  void composeAtScale_data() {
    QTest::addColumn<double>("scale");
    QTest::addColumn<int>("frame");
    QTest::newRow("125 %") << 1.25 << 1;
    QTest::newRow("150 %") << 1.5 << 2;
    QTest::newRow("200 %") << 2.0 << 2;
  }

  void composeAtScale() {
    QFETCH(double, scale);
    QFETCH(int, frame);
    SmallForm form;
    const auto source = gradient(200, 200);
    for (forms::PictureBox* box : {&form.left, &form.right}) {
      box->SetBorderStyle(forms::BorderStyle::FixedSingle);
      box->SetScaleMode(forms::ScaleMode::Pixel);
    }
    form.left.PaintPicture(source, 0, 0, 98, 78, 0, 0, 98, 78);
    form.right.PaintPicture(source, 0, 0, 98, 78, 50, 20, 98, 78);
    form.right.SetFillStyle(forms::FillStyle::Solid);
    form.right.SetFillColor(0x00FF00);
    form.right.Circle(40, 30, 8, 0x0000FF);

    std::vector<QSize> resampled;
    const forms::Resampler nearest = [&](const forms::Image& from, int w, int h) {
      resampled.emplace_back(w, h);
      forms::Image to(w, h);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
          to.setPixel(x, y, from.pixel(x * from.width / w, y * from.height / h));
      return to;
    };
    auto device = [scale](double v) { return static_cast<int>(std::lround(v * scale)); };
    const int width = device(100), height = device(80);
    const forms::Image left = form.left.compose(width, height, scale, nearest);
    const forms::Image right = form.right.compose(width, height, scale, nearest);
    QCOMPARE(resampled, (std::vector<QSize>{QSize(device(200), device(200))}));
    const forms::Image scaled = nearest(*source, device(200), device(200));

    const std::uint32_t frameArgb = forms::toArgb(forms::FrameColor);
    for (const forms::Image* shown : {&left, &right}) {
      QCOMPARE(shown->pixel(frame - 1, height / 2), frameArgb);
      QCOMPARE(shown->pixel(width - frame, height / 2), frameArgb);
      QCOMPARE(shown->pixel(width / 2, height - frame), frameArgb);
      QVERIFY(shown->pixel(frame, height / 2 + 13) != frameArgb);
    }
    // Device pixels of the drawing area, away from the circle.
    for (const QPoint p : {QPoint(0, 0), QPoint(37, 21), QPoint(device(97) - 1, device(77) - 1)}) {
      QCOMPARE(left.pixel(frame + p.x(), frame + p.y()), scaled.pixel(p.x(), p.y()));
      QCOMPARE(right.pixel(frame + p.x(), frame + p.y()),
               scaled.pixel(device(50) + p.x(), device(20) + p.y()));
    }
    // The circle around (40, 30) of the drawing, radius 8: filled inside, its outline at the
    // edge, the picture just beyond.
    const int cx = frame + device(40), cy = frame + device(30), r = device(8);
    QCOMPARE(right.pixel(cx, cy), forms::toArgb(0x00FF00));
    QCOMPARE(right.pixel(cx + r - 1, cy), forms::toArgb(0x0000FF));
    QCOMPARE(right.pixel(cx + r + 1, cy),
             scaled.pixel(device(50) + cx + r + 1 - frame, device(20) + cy - frame));

    // A stored picture comes resampled from its top-left corner inside the frame.
    resampled.clear();
    form.left.SetPicture(source);
    form.left.Cls();
    const forms::Image pictured = form.left.compose(width, height, scale, nearest);
    QCOMPARE(resampled, std::vector<QSize>{});  // the same source at the same size, kept
    QCOMPARE(pictured.pixel(frame + 30, frame + 20), scaled.pixel(30, 20));
  }

  void messageBoxes_data() {
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("closeWith");  // 0 OK button, 1 Escape, 2 the close button
    QTest::newRow("information, OK") << 64 << int(QMessageBox::Information) << 0;
    QTest::newRow("exclamation, Escape") << 48 << int(QMessageBox::Warning) << 1;
    QTest::newRow("information, close button") << 64 << int(QMessageBox::Information) << 2;
  }

  void messageBoxes() {
    QFETCH(int, style);
    QFETCH(int, icon);
    QFETCH(int, closeWith);
    SmallForm form;
    support::MessageBoxes boxes(false);
    int buttons = -1;
    boxes.onNextBox([&](QMessageBox* box) {
      buttons = static_cast<int>(box->buttons().size());
      if (closeWith == 0) QTest::mouseClick(box->buttons().first(), Qt::LeftButton);
      if (closeWith == 1) QTest::keyClick(box, Qt::Key_Escape);
      if (closeWith == 2) box->close();
    });
    QCOMPARE(forms::MsgBox("本文", style, "題名"), forms::MsgBoxResultOk);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("本文"));
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("題名"));
    QCOMPARE(int(boxes.shown()[0].icon), icon);
    QCOMPARE(buttons, 1);
  }

  // Files dragged from a file manager onto any place of the window, a control too, reach the
  // form: the first local file, by its path and name; a drag with nothing local is refused at
  // the door and delivers nothing.
  void drops_data() {
    QTest::addColumn<QList<QUrl>>("urls");
    QTest::addColumn<bool>("onControl");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("path");  // what FileDropped receives, empty for nothing
    const QUrl first = QUrl::fromLocalFile("/tmp/写真/一枚目.jpg");
    const QUrl second = QUrl::fromLocalFile("/tmp/二枚目.png");
    const QUrl remote("https://example.org/photo.jpg");
    QTest::newRow("a file, on the window")
        << QList<QUrl>{first} << false << true << "/tmp/写真/一枚目.jpg";
    QTest::newRow("a file, on a picture area")
        << QList<QUrl>{first} << true << true << "/tmp/写真/一枚目.jpg";
    QTest::newRow("two files: the first")
        << QList<QUrl>{first, second} << false << true << "/tmp/写真/一枚目.jpg";
    QTest::newRow("a remote address, then a file")
        << QList<QUrl>{remote, second} << false << true << "/tmp/二枚目.png";
    QTest::newRow("a remote address only") << QList<QUrl>{remote} << false << false << "";
    QTest::newRow("text, no address") << QList<QUrl>{} << false << false << "";
  }

  void drops() {
    QFETCH(QList<QUrl>, urls);
    QFETCH(bool, onControl);
    QFETCH(bool, accepted);
    QFETCH(QString, path);
    SmallForm form;
    std::vector<std::pair<std::string, std::string>> dropped;  // (path, name)
    form.FileDropped = [&](const forms::FileIn& f) { dropped.emplace_back(f.Path(), f.Name()); };
    QWidget* target = onControl ? forms::qt::widgetOf(form.left) : forms::qt::windowOf(form);
    const QPointF at(5, 5);
    QMimeData data;
    if (urls.isEmpty())
      data.setText("一枚目.jpg");
    else
      data.setUrls(urls);

    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QCOMPARE(enter.isAccepted(), accepted);
    if (!accepted) {
      QVERIFY(dropped.empty());
      return;
    }
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(dropped.size(), std::size_t{1});
    QCOMPARE(QString::fromStdString(dropped[0].first), path);
    QCOMPARE(QString::fromStdString(dropped[0].second), path.section('/', -1));
  }
};

QTEST_MAIN(FormsTest)
#include "test_forms.moc"
