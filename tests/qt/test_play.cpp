// test_play.cpp: playing the puzzle with real keys and clicks: key moves, pointer moves, the
// completion check, the shuffle and the routing of keys to their handlers.
#include <QApplication>
#include <QTest>

#include "board/geometry.h"
#include "forms/qt/widgets.h"
#include "support.h"

using support::Game;
using support::MessageBoxes;
using support::Solved;

namespace {

// The same picture with the contents of two cells exchanged.
QString swapCells(const QString& picture, int a, int b) {
  QStringList tiles = QString(picture).replace('/', ' ').split(' ');
  tiles.swapItemsAt(a, b);
  return tiles.mid(0, 4).join(' ') + '/' + tiles.mid(4, 4).join(' ') + '/' +
         tiles.mid(8, 4).join(' ');
}

// The solved layout with the gap moved to `cell` by exchanging tile 11 with the tile there.
QString gapAt(int cell) { return swapCells(Solved, cell, 11); }

// Does the key slide a tile when the gap stands in `cell`? Which cell does the tile come from?
int sourceCell(Qt::Key key, int cell) {
  const int r = cell / 4, c = cell % 4;
  switch (key) {
    case Qt::Key_Down: return r > 0 ? cell - 4 : -1;
    case Qt::Key_Up: return r < 2 ? cell + 4 : -1;
    case Qt::Key_Right: return c > 0 ? cell - 1 : -1;
    case Qt::Key_Left: return c < 3 ? cell + 1 : -1;
    default: return -1;
  }
}

QWidget* focused(const Form1& form) { return forms::qt::windowOf(form)->focusWidget(); }

}  // namespace

class PlayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { support::quietOffscreenNotices(); }

  // ---- key moves

  void keyMoves_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("expected");
    const std::pair<Qt::Key, const char*> arrows[] = {{Qt::Key_Left, "Left"},
                                                      {Qt::Key_Up, "Up"},
                                                      {Qt::Key_Right, "Right"},
                                                      {Qt::Key_Down, "Down"}};
    for (int cell = 0; cell < 12; ++cell) {
      for (auto [key, name] : arrows) {
        const int from = sourceCell(key, cell);
        const QString board = gapAt(cell);
        QTest::addRow("gap in row %d column %d, %s %s", cell / 4, cell % 4, name,
                      from < 0 ? "moves nothing" : "moves a tile")
            << board << int(key) << 0 << (from < 0 ? board : swapCells(board, cell, from));
      }
    }
    const QString board = gapAt(5);
    QTest::newRow("letter moves nothing") << board << int(Qt::Key_A) << 0 << board;
    QTest::newRow("Shift alone moves nothing") << board << int(Qt::Key_Shift) << 0 << board;
    QTest::newRow("Enter moves nothing") << board << int(Qt::Key_Return) << 0 << board;
    QTest::newRow("keypad 2 moves nothing")
        << board << int(Qt::Key_2) << int(Qt::KeypadModifier) << board;
    QTest::newRow("Shift+Down moves like Down")
        << board << int(Qt::Key_Down) << int(Qt::ShiftModifier) << swapCells(board, 5, 1);
    QTest::newRow("Ctrl+Left moves like Left")
        << board << int(Qt::Key_Left) << int(Qt::ControlModifier) << swapCells(board, 5, 6);
  }

  void keyMoves() {
    QFETCH(QString, board);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, expected);
    Game game;
    MessageBoxes boxes;
    support::setBoard(game.form, board);
    game.form.Picture2[0].SetFocus();  // the focused tile plays no part in which tile moves
    support::pressKey(game.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(support::boardPicture(game.form), expected);
    // Only the solved board reports completion; each key event that leaves it solved does.
    const bool solved = expected == Solved;
    QCOMPARE(game.form.Picture2[11].Visible(), solved);
    const bool withModifierKey =
        Qt::KeyboardModifiers(modifiers) & (Qt::ShiftModifier | Qt::ControlModifier);
    const int keyEvents = withModifierKey ? 2 : 1;
    QCOMPARE(boxes.count(), solved ? keyEvents : 0);
  }

  // Each key undoes the one before it: the board goes one move away and back, twice.
  void downThenUpRestores() {
    Game game;
    const QString start = gapAt(6);
    support::setBoard(game.form, start);
    support::pressKey(game.form, Qt::Key_Down);
    QCOMPARE(support::boardPicture(game.form), swapCells(start, 6, 2));
    support::pressKey(game.form, Qt::Key_Up);
    QCOMPARE(support::boardPicture(game.form), start);
    support::pressKey(game.form, Qt::Key_Right);
    QCOMPARE(support::boardPicture(game.form), swapCells(start, 6, 5));
    support::pressKey(game.form, Qt::Key_Left);
    QCOMPARE(support::boardPicture(game.form), start);
  }

  // A held key repeats, and every repeat moves, until the gap reaches the edge.
  void autoRepeatMovesPerEvent() {
    Game game;
    support::setBoard(game.form, gapAt(8));  // gap at the left of the bottom row
    QWindow* window = game.window();
    for (int i = 0; i < 5; ++i)
      QTest::simulateEvent(window, true, Qt::Key_Left, Qt::NoModifier, QString(), i > 0);
    QTest::simulateEvent(window, false, Qt::Key_Left, Qt::NoModifier, QString(), false);
    QCOMPARE(support::boardPicture(game.form), QStringLiteral("0 1 2 3/4 5 6 7/9 A 8 ."));
  }

  // ---- pointer moves

  // A real click reaches the tile under the pointer, wherever the tile stands now: one of each
  // kind of move (the board's own table, tests/board, has every case of the rule).
  void pointerMoves_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("expected");
    QTest::newRow("one cell, right of the gap")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 6 << "0 1 2 3/4 6 . 7/8 9 A 5";
    QTest::newRow("three cells, gap at the right")
        << "0 1 2 3/4 5 6 ./8 9 A 7" << 4 << "0 1 2 3/. 4 5 6/8 9 A 7";
    QTest::newRow("two cells, below the gap")
        << "0 . 2 3/4 1 6 7/8 9 A 5" << 9 << "0 1 2 3/4 9 6 7/8 . A 5";
    QTest::newRow("diagonal neighbour moves nothing")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 0 << "0 1 2 3/4 . 6 7/8 9 A 5";
  }

  void pointerMoves() {
    QFETCH(QString, board);
    QFETCH(int, clicked);
    QFETCH(QString, expected);
    Game game;
    MessageBoxes boxes;
    support::setBoard(game.form, board);
    support::clickControl(game.form, game.form.Picture2[clicked]);
    QCOMPARE(support::boardPicture(game.form), expected);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!game.form.Picture2[11].Visible());
  }

  // Nothing to click where the hidden tile stands, on the reference picture or the background:
  // even the solved board reports nothing for such a click.
  void clicksThatReachNoTile_data() {
    QTest::addColumn<QPoint>("where");
    QTest::newRow("the gap cell") << QPoint(406 + 66, 310 + 73);
    QTest::newRow("the reference picture") << QPoint(552 + 200, 16 + 200);
    QTest::newRow("the background") << QPoint(300, 490);
  }

  void clicksThatReachNoTile() {
    QFETCH(QPoint, where);
    Game game;
    MessageBoxes boxes;
    support::clickAt(game.form, where);
    QCOMPARE(support::boardPicture(game.form), Solved);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!game.form.Picture2[11].Visible());
  }

  // ---- completion

  void solvedBy_data() {
    QTest::addColumn<bool>("byKey");
    QTest::newRow("key") << true;
    QTest::newRow("click") << false;
  }

  // Tile 11 is shown and the timer started before the congratulation appears.
  void solvedBy() {
    QFETCH(bool, byKey);
    Game game;
    MessageBoxes boxes(false);
    support::setBoard(game.form, support::OneMoveFromSolved);
    bool shownBeforeBox = false, timerBeforeBox = false;
    boxes.onNextBox([&](QMessageBox*) {
      shownBeforeBox = game.form.Picture2[11].Visible();
      timerBeforeBox = game.form.Timer1.Enabled();
    });
    if (byKey)
      support::pressKey(game.form, Qt::Key_Left);
    else
      support::clickControl(game.form, game.form.Picture2[10]);
    QCOMPARE(support::boardPicture(game.form), Solved);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("すごいですね！　完成しました"));
    QCOMPARE(boxes.shown()[0].title, QStringLiteral("蒼嶺学舎"));
    QCOMPARE(boxes.shown()[0].icon, QMessageBox::Warning);
    QVERIFY(shownBeforeBox);
    QVERIFY(timerBeforeBox);
    // Tile 11 shows the bottom-right part of the photograph in its home cell.
    const forms::PictureBox& tile = game.form.Picture2[11];
    const QImage shown = support::grab(forms::qt::widgetOf(tile));
    const int b = tile.borderWidth();
    QCOMPARE(shown.pixel(b, b), support::photo().pixel(396, 294));
    QCOMPARE(support::clientRect(game.form, tile).topLeft(), QPoint(406, 310));
  }

  void onlyTenAndElevenSwappedIsNotSolved() {
    Game game;
    MessageBoxes boxes;
    support::setBoard(game.form, support::OneMoveFromSolved);
    support::pressKey(game.form, Qt::Key_A);
    support::clickControl(game.form, game.form.Picture2[0]);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!game.form.Picture2[11].Visible());
  }

  // On a solved board every event that moves nothing reports completion again; a move leaves
  // tile 11 visible in its new cell and reports nothing.
  void afterCompletion() {
    Game game;
    MessageBoxes boxes;
    support::setBoard(game.form, support::OneMoveFromSolved);
    support::pressKey(game.form, Qt::Key_Left);
    QCOMPARE(boxes.count(), 1);
    support::pressKey(game.form, Qt::Key_A);
    support::pressKey(game.form, Qt::Key_Up);                  // barred by the bottom edge
    support::clickControl(game.form, game.form.Picture2[11]);  // tile 11 itself, now shown
    support::clickControl(game.form, game.form.Picture2[0]);   // a tile that cannot move
    QCOMPARE(boxes.count(), 5);
    support::pressKey(game.form, Qt::Key_Down);
    QCOMPARE(boxes.count(), 5);
    QCOMPARE(support::boardPicture(game.form), QStringLiteral("0 1 2 3/4 5 6 ./8 9 A 7"));
    QWidget* eleven = forms::qt::widgetOf(game.form.Picture2[11]);
    QVERIFY(eleven->isVisible());
    QCOMPARE(support::clientRect(game.form, game.form.Picture2[11]).topLeft(), QPoint(406, 163));
    // The shown tile takes part in moves by click too.
    support::clickControl(game.form, game.form.Picture2[5]);
    QCOMPARE(support::boardPicture(game.form), QStringLiteral("0 1 2 3/4 . 5 6/8 9 A 7"));
    QCOMPARE(boxes.count(), 5);
    // The next shuffle hides tile 11 again and leaves the timer running.
    support::clickControl(game.form, game.form.Command1);
    QVERIFY(!game.form.Picture2[11].Visible());
    QVERIFY(game.form.Timer1.Enabled());
    QCOMPARE(boxes.count(), 5);
  }

  // ---- shuffle

  // 1250 numbers drawn, each played as an arrow key: the smallest number makes Left and the
  // largest below 1 makes Down, never a code past it. The board ends where the same keys lead.
  void shufflePlaysDrawnKeys() {
    Game game;
    support::ScriptedRandom script({0.0f, 0.99999994f, 0.0f, 0.99999994f, 0.3f});
    support::RandomOverride useScript(script);
    support::setBoard(game.form, gapAt(5));
    support::clickControl(game.form, game.form.Command1);
    QCOMPARE(script.drawn(), 1250);
    // Left then Down twice: the gap walks right and up; Up (0.3) then walks it down to the
    // bottom row and stays.
    QString expected = gapAt(5);
    expected = swapCells(expected, 5, 6);   // Left
    expected = swapCells(expected, 6, 2);   // Down
    expected = swapCells(expected, 2, 3);   // Left
    expected = swapCells(expected, 3, 3);   // Down: the gap is in the top row, nothing
    expected = swapCells(expected, 3, 7);   // Up
    expected = swapCells(expected, 7, 11);  // Up; further Ups are barred
    QCOMPARE(support::boardPicture(game.form), expected);
    QVERIFY(!game.form.shuffling());
  }

  // The board passes through the solved order 625 times and ends on it: nothing is reported
  // until the next event that moves nothing.
  void shuffleThroughSolvedReportsNothing() {
    Game game;
    MessageBoxes boxes;
    std::vector<float> downUp;
    for (int i = 0; i < 1250; ++i) downUp.push_back(i % 2 ? 0.3f : 0.8f);  // Down, Up, ...
    support::ScriptedRandom alternating(downUp);
    support::RandomOverride useScript(alternating);
    support::clickControl(game.form, game.form.Command1);
    QCOMPARE(alternating.drawn(), 1250);
    QCOMPARE(support::boardPicture(game.form), Solved);
    QCOMPARE(boxes.count(), 0);
    QVERIFY(!game.form.Picture2[11].Visible());
    support::pressKey(game.form, Qt::Key_A);
    QCOMPARE(boxes.count(), 1);
  }

  // The window is first shown with the board already scrambled and tile 11 hidden.
  void startUpIsScrambledBeforeShown() {
    support::FixedSeedRandom seeded(20261213);
    support::RandomOverride useSeeded(seeded);
    struct ShowSpy : QObject {
      QString boardAtShow;
      bool elevenVisible = true;
      Form1* form = nullptr;
      bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Show && o->isWidgetType() &&
            static_cast<QWidget*>(o)->isWindow() && form) {
          boardAtShow = support::boardPicture(*form);
          elevenVisible = form->Picture2[11].Visible();
        }
        return false;
      }
    } spy;
    Form1 form;
    spy.form = &form;
    forms::qt::windowOf(form)->installEventFilter(&spy);
    form.Show();
    QVERIFY(!spy.boardAtShow.isEmpty());
    QVERIFY(spy.boardAtShow != Solved);
    QVERIFY(!spy.elevenVisible);
  }

  // The 1250 passes run inside one handler: each tile is drawn at most once for them.
  void shufflePaintsOnce() {
    Game game;
    support::FixedSeedRandom seeded(7);
    support::RandomOverride useSeeded(seeded);
    struct PaintCounter : QObject {
      int paints = 0;
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
      }
    };
    std::vector<std::unique_ptr<PaintCounter>> counters;
    for (int k = 0; k < 12; ++k) {
      counters.push_back(std::make_unique<PaintCounter>());
      forms::qt::widgetOf(game.form.Picture2[k])->installEventFilter(counters.back().get());
    }
    QCoreApplication::processEvents();
    for (auto& c : counters) c->paints = 0;
    support::clickControl(game.form, game.form.Command1);
    QVERIFY(support::boardPicture(game.form) != Solved);
    support::settle();
    for (int k = 0; k < 12; ++k)
      QVERIFY2(counters[static_cast<std::size_t>(k)]->paints <= 1,
               qPrintable(QStringLiteral("tile %1 painted %2 times")
                              .arg(k)
                              .arg(counters[static_cast<std::size_t>(k)]->paints)));
  }

  // ---- routing of keys

  void keyGoesToFocusedControlOnly_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("tile 3") << "tile";
    QTest::newRow("Command1") << "Command1";
    QTest::newRow("no control, the window") << "none";
  }

  // On the solved board a letter reports completion once per press: exactly one handler ran.
  void keyGoesToFocusedControlOnly() {
    QFETCH(QString, focus);
    Game game;
    MessageBoxes boxes;
    QWidget* window = forms::qt::windowOf(game.form);
    if (focus == "tile") game.form.Picture2[3].SetFocus();
    if (focus == "Command1") game.form.Command1.SetFocus();
    if (focus == "none") {
      window->focusWidget()->clearFocus();
      QVERIFY(!window->focusWidget());
    }
    support::pressKey(game.form, Qt::Key_A);
    QCOMPARE(boxes.count(), 1);
    support::pressKey(game.form, Qt::Key_Down);
    QCOMPARE(support::boardPicture(game.form), QStringLiteral("0 1 2 3/4 5 6 ./8 9 A 7"));
    QCOMPARE(boxes.count(), 1);
  }

  void referencePictureSwallowsKeys() {
    Game game;
    MessageBoxes boxes;
    game.form.Picture3.SetFocus();
    support::pressKey(game.form, Qt::Key_Down);
    support::pressKey(game.form, Qt::Key_A);
    QCOMPARE(support::boardPicture(game.form), Solved);
    QCOMPARE(boxes.count(), 0);
    QCOMPARE(focused(game.form), forms::qt::widgetOf(game.form.Picture3));
  }

  // Arrows on the Shuffle button move tiles and leave the focus on it; Space still shuffles.
  void shuffleButtonKeys() {
    Game game;
    MessageBoxes boxes;
    support::setBoard(game.form, gapAt(5));
    game.form.Command1.SetFocus();
    support::pressKey(game.form, Qt::Key_Right);
    QCOMPARE(support::boardPicture(game.form), swapCells(gapAt(5), 5, 4));
    QCOMPARE(focused(game.form), forms::qt::widgetOf(game.form.Command1));
    const int before = game.random.drawn();
    support::pressKey(game.form, Qt::Key_Space);
    QCOMPARE(game.random.drawn(), before + 1250);
    QCOMPARE(focused(game.form), forms::qt::widgetOf(game.form.Command1));
    support::pressKey(game.form, Qt::Key_Return);
    QCOMPARE(game.random.drawn(), before + 2500);
    QCOMPARE(focused(game.form), forms::qt::widgetOf(game.form.Command1));
  }

  // Return on the Shuffle button goes to its key-down handler first: code 13 moves nothing, and
  // on the solved board the congratulation comes. The Return that closes a box (going down in
  // the box, coming up at the button) does not press the button as well.
  void returnClosingABoxDoesNotShuffle_data() {
    QTest::addColumn<bool>("fromMenu");
    QTest::newRow("the credits, chosen from the menu") << true;
    QTest::newRow("the congratulation, after Return on the button") << false;
  }

  void returnClosingABoxDoesNotShuffle() {
    QFETCH(bool, fromMenu);
    Game game;
    MessageBoxes boxes(false);
    game.form.Command1.SetFocus();
    const int drawn = game.random.drawn();
    QString closed;
    boxes.onNextBox([&](QMessageBox* box) {
      closed = box->text();
      QTest::keyPress(box, Qt::Key_Return);  // closes it
    });
    if (fromMenu)
      support::chooseCredits(game.form);
    else
      QTest::keyPress(game.window(), Qt::Key_Return);
    QTRY_VERIFY(!closed.isEmpty());
    QTRY_COMPARE(focused(game.form), forms::qt::widgetOf(game.form.Command1));
    QTest::keyRelease(game.window(), Qt::Key_Return);
    QCOMPARE(closed, fromMenu ? QStringLiteral("作成：創作計算部")
                              : QStringLiteral("すごいですね！　完成しました"));
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(game.random.drawn(), drawn);  // no shuffle
    QCOMPARE(support::boardPicture(game.form), Solved);
  }

  void tabCallsNoHandler() {
    Game game;
    MessageBoxes boxes;
    support::pressKey(game.form, Qt::Key_Tab);
    QCOMPARE(focused(game.form), forms::qt::widgetOf(game.form.Picture2[1]));
    QCOMPARE(boxes.count(), 0);
  }

  // While a box is open, keys, clicks and the menu reach nothing.
  void inputBlockedWhileBoxOpen() {
    Game game;
    MessageBoxes boxes(false);
    support::setBoard(game.form, support::OneMoveFromSolved);
    int menuChoices = 0;
    game.form.Maker.Click = [&] { ++menuChoices; };
    QString boardWhileOpen;
    boxes.onNextBox([&](QMessageBox*) {
      support::pressKey(game.form, Qt::Key_Down);
      support::clickControl(game.form, game.form.Picture2[7]);
      support::clickControl(game.form, game.form.Command1);
      support::chooseCredits(game.form);
      boardWhileOpen = support::boardPicture(game.form);
    });
    support::pressKey(game.form, Qt::Key_Left);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boardWhileOpen, Solved);
    QCOMPARE(support::boardPicture(game.form), Solved);
    QCOMPARE(menuChoices, 0);
  }
};

QTEST_MAIN(PlayTest)
#include "test_play.moc"
