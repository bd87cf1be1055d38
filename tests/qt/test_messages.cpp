// test_messages.cpp: the greeting on first activation, the credits menu, and the fireworks on
// the reference picture after the puzzle is solved.
#include <QApplication>
#include <QMenuBar>
#include <QTest>

#include "forms/qt/widgets.h"
#include "support.h"

using support::Game;
using support::MessageBoxes;
using support::Solved;

namespace {

const QString Title = QStringLiteral("蒼嶺学舎");

// Is the reference picture's drawing area exactly the photograph?
bool referenceShowsPhoto(const Form1& form) {
  const int b = form.Picture3.borderWidth();
  const QSize inner(form.Picture3.Width() - 2 * b, form.Picture3.Height() - 2 * b);
  const QImage shown = support::grab(forms::qt::widgetOf(form.Picture3));
  return shown.copy(QRect(QPoint(b, b), inner)) ==
         support::photo().copy(QRect(QPoint(0, 0), inner));
}

bool platformTimerRunning(const Form1& form) { return forms::qt::timerRunning(form.Timer1); }

}  // namespace

class MessagesTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { support::quietOffscreenNotices(); }

  // Two boxes, in order, over the already shuffled board; none after them.
  void greetingOnFirstActivation() {
    support::FixedSeedRandom seeded(4);
    support::RandomOverride useSeeded(seeded);
    MessageBoxes boxes;
    Form1 form;
    QString boardBehindFirst;
    bool elevenHidden = false, windowShown = false;
    boxes.onNextBox([&](QMessageBox*) {
      boardBehindFirst = support::boardPicture(form);
      elevenHidden = !form.Picture2[11].Visible();
      windowShown = forms::qt::windowOf(form)->isVisible();
    });
    form.Show();
    QTRY_COMPARE(boxes.count(), 2);
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("蒼嶺学舎の正面玄関の写真です"));
    QCOMPARE(boxes.shown()[1].text,
             QStringLiteral("左の写真をクリックして、右の写真と同じようにしてください"));
    for (const auto& shown : boxes.shown()) {
      QCOMPARE(shown.title, Title);
      QCOMPARE(shown.icon, QMessageBox::Information);
    }
    QVERIFY(windowShown);
    QVERIFY(elevenHidden);
    QVERIFY(!boardBehindFirst.isEmpty() && boardBehindFirst != Solved);
    support::settle();
    QCOMPARE(boxes.count(), 2);
  }

  // Closing a box, or another window taking the activation and giving it back, greets nobody.
  void noGreetingAfterward() {
    Game game;
    QCOMPARE(game.greetings.size(), std::size_t{2});
    MessageBoxes boxes;
    QWidget* window = forms::qt::windowOf(game.form);
    support::chooseCredits(game.form);
    QCOMPARE(boxes.count(), 1);
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    support::settle();
    QCOMPARE(boxes.count(), 1);
  }

  void credits_data() {
    QTest::addColumn<QString>("board");
    QTest::newRow("during play") << "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("on the solved board") << Solved;
  }

  // Only the credits box, and the board, the focus and the tile 11 as they were.
  void credits() {
    QFETCH(QString, board);
    Game game;
    support::setBoard(game.form, board);
    game.form.Picture2[4].SetFocus();
    QWidget* focusBefore = forms::qt::windowOf(game.form)->focusWidget();
    MessageBoxes boxes;
    support::chooseCredits(game.form);
    QCOMPARE(boxes.count(), 1);
    QCOMPARE(boxes.shown()[0].text, QStringLiteral("作成：創作計算部"));
    QCOMPARE(boxes.shown()[0].title, Title);
    QCOMPARE(boxes.shown()[0].icon, QMessageBox::Information);
    QCOMPARE(support::boardPicture(game.form), board);
    QVERIFY(!game.form.Picture2[11].Visible());
    QTRY_COMPARE(forms::qt::windowOf(game.form)->focusWidget(), focusBefore);
  }

  // The fireworks, tick by tick of the timer: they change the reference picture while they play
  // (a rocket from the first tick, then the sparks), and leave it exactly the photograph when
  // they end, for good.
  void celebrationPlaysAndLeavesPhoto() {
    Game game;
    MessageBoxes boxes;
    support::setBoard(game.form, support::OneMoveFromSolved);
    QVERIFY(referenceShowsPhoto(game.form));
    support::pressKey(game.form, Qt::Key_Left);
    QCOMPARE(boxes.count(), 1);
    QVERIFY(game.form.Timer1.Enabled());
    int ticks = 0;
    auto tick = [&](int n) {
      for (int i = 0; i < n; ++i, ++ticks) game.form.Timer1.fireTick();
    };
    tick(1);
    QVERIFY(!referenceShowsPhoto(game.form));  // the rocket
    tick(59);
    QVERIFY(!referenceShowsPhoto(game.form));  // the sparks
    while (!referenceShowsPhoto(game.form) && ticks < 1000) tick(1);
    QVERIFY2(ticks > 100 && ticks < 200,
             qPrintable(QStringLiteral("over after %1 ticks").arg(ticks)));
    tick(500);
    QVERIFY(referenceShowsPhoto(game.form));
    // Over, the show wakes the program no more: the timer stays on, the platform's is stopped.
    QVERIFY(game.form.Timer1.Enabled());
    QVERIFY(!platformTimerRunning(game.form));
  }

  // A move ends the show at the next tick; solving again plays it again, and a shuffle ends it.
  void moveEndsCelebration() {
    Game game;
    MessageBoxes boxes;
    auto tick = [&](int n) {
      for (int i = 0; i < n; ++i) game.form.Timer1.fireTick();
    };
    support::setBoard(game.form, support::OneMoveFromSolved);
    support::pressKey(game.form, Qt::Key_Left);
    tick(20);
    QVERIFY(!referenceShowsPhoto(game.form));
    support::pressKey(game.form, Qt::Key_Down);
    tick(1);
    QVERIFY(referenceShowsPhoto(game.form));
    tick(100);
    QVERIFY(referenceShowsPhoto(game.form));
    QVERIFY(!platformTimerRunning(game.form));  // nothing to show while the board is unsolved
    support::pressKey(game.form, Qt::Key_Up);
    QCOMPARE(boxes.count(), 2);
    QVERIFY(platformTimerRunning(game.form));
    tick(1);
    QVERIFY(!referenceShowsPhoto(game.form));
    support::clickControl(game.form, game.form.Command1);
    tick(1);
    QVERIFY(referenceShowsPhoto(game.form));
  }
};

QTEST_MAIN(MessagesTest)
#include "test_messages.moc"
