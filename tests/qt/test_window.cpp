// test_window.cpp: the window as the player first sees it: design, layout, painting, focus.
#include <QApplication>
#include <QLayout>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include "board/geometry.h"
#include "forms/qt/widgets.h"
#include "support.h"

using support::Game;

class WindowTest : public QObject {
  Q_OBJECT

 private:
  // Looks a control up by its design name: "Picture1", "Command1", "Picture3" or "tile k".
  static forms::Control& control(Form1& form, const QString& name) {
    if (name == "Picture1") return form.Picture1;
    if (name == "Command1") return form.Command1;
    if (name == "Picture3") return form.Picture3;
    return form.Picture2[name.section(' ', 1).toInt()];
  }

 private slots:
  void initTestCase() { support::quietOffscreenNotices(); }

  void windowAsDesigned() {
    Game game;
    QWidget* window = forms::qt::windowOf(game.form);
    QWidget* client = forms::qt::clientAreaOf(game.form);
    QCOMPARE(window->windowTitle(), QStringLiteral("パズル"));
    QCOMPARE(client->size(), QSize(1135, 512));
    // The client area starts right below the menu bar, and the window cannot be resized.
    QMenuBar* menu = forms::qt::menuBarOf(game.form);
    QVERIFY(menu);
    QCOMPARE(client->mapTo(window, QPoint(0, 0)), QPoint(0, menu->height()));
    QCOMPARE(window->size(), QSize(1135, 512 + menu->height()));
    QCOMPARE(window->minimumSize(), window->maximumSize());
    QVERIFY(!window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // One top-level menu item and nothing under it.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("作成者"));
    QVERIFY(!menu->actions().first()->menu());
    // The program's icon, in the sizes a window shows.
    QCOMPARE(
        window->windowIcon().availableSizes(),
        (QList<QSize>{QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
    QCOMPARE(game.form.Timer1.Interval(), 20);
    QVERIFY(!game.form.Timer1.Enabled());
    auto* button = qobject_cast<QPushButton*>(forms::qt::widgetOf(game.form.Command1));
    QVERIFY(button);
    QCOMPARE(button->text(), QStringLiteral("シャッフル"));
  }

  void controlPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<bool>("visible");
    QTest::newRow("Picture1 hidden source") << "Picture1" << QRect(16, 16, 529, 441) << false;
    QTest::newRow("Command1 shuffle button") << "Command1" << QRect(472, 464, 137, 34) << true;
    QTest::newRow("Picture3 reference") << "Picture3" << QRect(552, 16, 529, 441) << true;
    for (int k = 0; k < board::TileCount; ++k) {
      const QRect home(10 + 132 * (k % 4), 16 + 147 * (k / 4), 132, 147);
      QTest::addRow("tile %d at home", k) << QStringLiteral("tile %1").arg(k) << home << (k != 11);
    }
  }

  void controlPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(bool, visible);
    Game game;
    forms::Control& c = control(game.form, name);
    QCOMPARE(c.Left(), static_cast<float>(rect.x()));
    QCOMPARE(c.Top(), static_cast<float>(rect.y()));
    QCOMPARE(c.Width(), rect.width());
    QCOMPARE(c.Height(), rect.height());
    QCOMPARE(c.Visible(), visible);
    QWidget* w = forms::qt::widgetOf(c);
    QCOMPARE(support::clientRect(game.form, c), rect);
    QCOMPARE(w->isVisible(), visible);
  }

  void focusStartsOnTileZero() {
    Game game;
    QVERIFY(QTest::qWaitForWindowActive(forms::qt::windowOf(game.form)));
    QCOMPARE(QApplication::focusWidget(), forms::qt::widgetOf(game.form.Picture2[0]));
  }

  void tabOrder_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<bool>("backwards");
    QTest::addColumn<QString>("to");
    for (int k = 0; k < 10; ++k)
      QTest::addRow("Tab from tile %d", k)
          << QStringLiteral("tile %1").arg(k) << false << QStringLiteral("tile %1").arg(k + 1);
    QTest::newRow("Tab passes hidden tile 11") << "tile 10" << false << "Command1";
    QTest::newRow("Tab from Command1") << "Command1" << false << "Picture3";
    QTest::newRow("Tab wraps, passing hidden Picture1") << "Picture3" << false << "tile 0";
    QTest::newRow("Shift+Tab wraps from tile 0") << "tile 0" << true << "Picture3";
    QTest::newRow("Shift+Tab from Command1 passes tile 11") << "Command1" << true << "tile 10";
    QTest::newRow("Shift+Tab from tile 5") << "tile 5" << true << "tile 4";
  }

  void tabOrder() {
    QFETCH(QString, from);
    QFETCH(bool, backwards);
    QFETCH(QString, to);
    Game game;
    // Unsolved, so that Shift pressed alone has no completion to report.
    support::setBoard(game.form, support::OneMoveFromSolved);
    QVERIFY(QTest::qWaitForWindowActive(forms::qt::windowOf(game.form)));
    control(game.form, from).SetFocus();
    QTRY_COMPARE(forms::qt::windowOf(game.form)->focusWidget(),
                 forms::qt::widgetOf(control(game.form, from)));
    support::pressKey(game.form, backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
    QCOMPARE(forms::qt::windowOf(game.form)->focusWidget(),
             forms::qt::widgetOf(control(game.form, to)));
  }

  // Each tile's drawing area (inside its one-pixel frame) begins with the photograph pixel at
  // (132 c, 147 r) and shows the photograph one to one from there; tile 11 too, though hidden.
  void tileImages_data() {
    QTest::addColumn<int>("tile");
    for (int k = 0; k < board::TileCount; ++k) QTest::addRow("tile %d", k) << k;
  }

  void tileImages() {
    QFETCH(int, tile);
    Game game;
    const forms::PictureBox& box = game.form.Picture2[tile];
    const QImage shown = support::grab(forms::qt::widgetOf(box));
    const int border = box.borderWidth();
    const QPoint origin(132 * (tile % 4), 147 * (tile / 4));
    const QImage expected =
        support::photo().copy(QRect(origin, QSize(132 - 2 * border, 147 - 2 * border)));
    QCOMPARE(shown.copy(QRect(border, border, expected.width(), expected.height())), expected);
  }

  // The whole client area as composed on screen: tiles at home show the photograph cut along
  // their edges, the gap shows the window's background, Picture1 shows nowhere.
  void boardOnScreen() {
    Game game;
    const QImage client = support::grab(forms::qt::clientAreaOf(game.form));
    const QImage& photo = support::photo();
    QCOMPARE(client.pixel(142 + 1, 163 + 1), photo.pixel(132, 147));  // tile 5's first pixel
    QCOMPARE(client.pixel(274 + 1, 310 + 1), photo.pixel(264, 294));  // tile 10's
    const QRgb background = qRgb(0xF0, 0xF0, 0xF0);
    for (int y = 310; y < 457; y += 7)
      for (int x = 406; x < 538; x += 7) QCOMPARE(client.pixel(x, y), background);
    // Shown, Picture1 would put photograph pixel (1, 1) at (17, 17); tile 0's image is there.
    QCOMPARE(client.pixel(17, 17), photo.pixel(6, 0));
  }

  void referencePictureUnscaled() {
    Game game;
    const forms::PictureBox& box = game.form.Picture3;
    const int border = box.borderWidth();
    const QImage shown = support::grab(forms::qt::widgetOf(box));
    const QSize inner(529 - 2 * border, 441 - 2 * border);
    QCOMPARE(shown.copy(QRect(QPoint(border, border), inner)),
             support::photo().copy(QRect(QPoint(0, 0), inner)));
  }

  // What a screen reader is told of the tiles by their widgets: each named by its piece,
  // described by where it stands, through a move; the reference picture named.
  void accessibleNames() {
    Game game;
    support::setBoard(game.form, "0 1 2 3/4 5 6 7/8 9 . A");
    QCOMPARE(forms::qt::widgetOf(game.form.Picture3)->accessibleName(),
             QStringLiteral("見本の写真"));
    const QWidget* ten = forms::qt::widgetOf(game.form.Picture2[10]);
    QCOMPARE(ten->accessibleName(), QStringLiteral("ピース 3行3列"));
    QCOMPARE(ten->accessibleDescription(), QStringLiteral("位置 3行4列"));
    QCOMPARE(forms::qt::widgetOf(game.form.Picture2[0])->accessibleDescription(),
             QStringLiteral("位置 1行1列"));
    support::pressKey(game.form, Qt::Key_Right);  // tile 9 into the gap: not solved
    const QWidget* nine = forms::qt::widgetOf(game.form.Picture2[9]);
    QCOMPARE(nine->accessibleDescription(), QStringLiteral("位置 3行3列"));
    const QWidget* eleven = forms::qt::widgetOf(game.form.Picture2[11]);
    QCOMPARE(eleven->accessibleName(), QStringLiteral("ピース 3行4列"));
    QCOMPARE(eleven->accessibleDescription(), QStringLiteral("位置 3行2列"));
  }
};

QTEST_MAIN(WindowTest)
#include "test_window.moc"
