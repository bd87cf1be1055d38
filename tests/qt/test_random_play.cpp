// test_random_play.cpp: a long run of random keys and clicks, sent as real Qt events, checked
// after every event against a model of the board kept here as a plain array.
//
// The model knows only the rules of the game: a cell array, the gap, the hidden tile, and the
// count of congratulations. It shares no code with the program apart from the random source's
// generator, which it runs in step with the program's to replay shuffles.
#include <QApplication>
#include <QTest>
#include <array>
#include <chrono>
#include <random>

#include "board/geometry.h"
#include "forms/qt/widgets.h"
#include "support.h"

namespace {

struct Model {
  std::array<int, 12> at{};  // at[cell] = tile; cell = 4 * row + column
  bool elevenShown = false;
  int congratulations = 0;

  Model() { solve(); }
  void solve() {
    for (int i = 0; i < 12; ++i) at[static_cast<std::size_t>(i)] = i;
  }
  int gap() const { return cellOf(11); }
  int cellOf(int tile) const {
    for (int c = 0; c < 12; ++c)
      if (at[static_cast<std::size_t>(c)] == tile) return c;
    return -1;
  }
  bool solved() const {
    for (int c = 0; c < 12; ++c)
      if (at[static_cast<std::size_t>(c)] != c) return false;
    return true;
  }
  void swap(int a, int b) {
    std::swap(at[static_cast<std::size_t>(a)], at[static_cast<std::size_t>(b)]);
  }
  void check() {
    if (!solved()) return;
    elevenShown = true;
    ++congratulations;
  }
  // A key: the arrow names the direction the tile moves, toward the gap.
  void moveTileInto(int code, bool silent = false) {
    const int g = gap(), r = g / 4, c = g % 4;
    if (code == 40 && r > 0) swap(g, g - 4);
    if (code == 38 && r < 2) swap(g, g + 4);
    if (code == 39 && c > 0) swap(g, g - 1);
    if (code == 37 && c < 3) swap(g, g + 1);
    if (!silent) check();
  }
  // A click on a tile in line with the gap walks the gap to it, one cell at a time.
  void click(int tile) {
    const int t = cellOf(tile);
    int g = gap();
    if (t / 4 == g / 4 && t != g) {
      const int step = t > g ? 1 : -1;
      while (g != t) {
        swap(g, g + step);
        g += step;
      }
    } else if (t % 4 == g % 4 && t != g) {
      const int step = t > g ? 4 : -4;
      while (g != t) {
        swap(g, g + step);
        g += step;
      }
    }
    check();
  }
  void shuffle(forms::RandomSource& random) {
    for (int pass = 0; pass < 1250; ++pass)
      moveTileInto(37 + static_cast<int>(random.next() * 4.0), true);
    elevenShown = false;
  }
};

int envInt(const char* name, int fallback) {
  bool ok = false;
  const int value = qEnvironmentVariableIntValue(name, &ok);
  return ok ? value : fallback;
}

}  // namespace

class RandomPlayTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { support::quietOffscreenNotices(); }

  void randomEvents() {
    const auto seed = static_cast<std::uint32_t>(envInt("RANDOM_EVENTS_SEED", 20261213));
    const int events = envInt("RANDOM_EVENTS_COUNT", 200000);
    std::mt19937 pick(seed);

    // The program and the model draw from generators started alike.
    support::FixedSeedRandom gameRandom(seed);
    support::RandomOverride useGameRandom(gameRandom);
    forms::SeededRandom modelRandom(seed);

    Form1 form;
    QCOMPARE(support::showAndGreet(form).size(), std::size_t{2});
    support::MessageBoxes boxes;
    QWindow* window = forms::qt::windowOf(form)->windowHandle();
    QWidget* top = forms::qt::windowOf(form);

    // While about half the congratulations are up, a few more events arrive at the window: keys,
    // clicks on tiles, on the Shuffle button and on the menu. The box is modal, so none of them
    // may move a tile, show or hide one, or open another box.
    int whileOpen = 0;
    QString openFault;
    boxes.onEachBox([&](QMessageBox*) {
      std::vector<std::pair<float, float>> before;
      for (int k = 0; k < 12; ++k)
        before.emplace_back(form.Picture2[k].Left(), form.Picture2[k].Top());
      const bool elevenShown = form.Picture2[11].Visible();
      const int shown = boxes.count();
      const int extra = std::uniform_int_distribution<int>(-2, 3)(pick);  // none at half of them
      for (int e = 0; e < extra; ++e, ++whileOpen) {
        switch (std::uniform_int_distribution<int>(0, 5)(pick)) {
          case 0: QTest::keyClick(window, Qt::Key_Down); break;
          case 1: QTest::keyClick(window, Qt::Key_Left); break;
          case 2: QTest::keyClick(window, Qt::Key_A); break;
          case 3: {
            const auto& tile = form.Picture2[std::uniform_int_distribution<int>(0, 11)(pick)];
            QTest::mouseClick(
                window, Qt::LeftButton, Qt::NoModifier,
                support::clientToWindow(form, support::clientRect(form, tile).center()));
            break;
          }
          case 4:
            QTest::mouseClick(
                window, Qt::LeftButton, Qt::NoModifier,
                support::clientToWindow(form, support::clientRect(form, form.Command1).center()));
            break;
          default: support::chooseCredits(form);
        }
      }
      for (int k = 0; k < 12 && openFault.isEmpty(); ++k)
        if (before[static_cast<std::size_t>(k)] !=
            std::pair(form.Picture2[k].Left(), form.Picture2[k].Top()))
          openFault = QStringLiteral("tile %1 moved while box %2 was up").arg(k).arg(shown);
      if (openFault.isEmpty() && form.Picture2[11].Visible() != elevenShown)
        openFault = QStringLiteral("tile 11 shown or hidden while box %1 was up").arg(shown);
      if (openFault.isEmpty() && boxes.count() != shown)
        openFault = QStringLiteral("another box opened while box %1 was up").arg(shown);
    });

    Model model;
    for (int i = 0; i < 45; ++i) modelRandom.next();  // the sparks' colours, drawn at load
    model.shuffle(modelRandom);

    auto widget = [&](const forms::Control& c) { return forms::qt::widgetOf(c); };
    auto clickOn = [&](QPoint clientPos) {
      QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                        support::clientToWindow(form, clientPos));
    };
    auto focusIs = [&](const forms::Control& c) { return top->focusWidget() == widget(c); };

    struct KeyChoice {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      int code;  // the key code the program sees for the main key
    };
    const KeyChoice keys[] = {
        {Qt::Key_Left, Qt::NoModifier, 37},    {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},   {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Left, Qt::NoModifier, 37},    {Qt::Key_Up, Qt::NoModifier, 38},
        {Qt::Key_Right, Qt::NoModifier, 39},   {Qt::Key_Down, Qt::NoModifier, 40},
        {Qt::Key_Down, Qt::ShiftModifier, 40}, {Qt::Key_Left, Qt::ControlModifier, 37},
        {Qt::Key_A, Qt::NoModifier, 65},       {Qt::Key_5, Qt::NoModifier, 53},
        {Qt::Key_8, Qt::KeypadModifier, 104},  {Qt::Key_Return, Qt::NoModifier, 13},
        {Qt::Key_Escape, Qt::NoModifier, 27},  {Qt::Key_F5, Qt::NoModifier, 116},
        {Qt::Key_Space, Qt::NoModifier, 32},   {Qt::Key_Shift, Qt::NoModifier, 16},
    };

    const auto started = std::chrono::steady_clock::now();
    for (int n = 1; n <= events; ++n) {
      const int roll = std::uniform_int_distribution<int>(0, 999)(pick);
      QString what;
      if (roll < 520) {  // a key to whatever has the focus
        const KeyChoice& k =
            keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(pick)];
        what = QStringLiteral("key %1 mods %2").arg(k.key).arg(int(k.modifiers));
        const bool swallowed = focusIs(form.Picture3);
        const bool onButton = focusIs(form.Command1);
        QTest::keyClick(window, k.key, k.modifiers);
        if (!swallowed) {
          // The modifier's own key-down comes first.
          if (k.modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) model.moveTileInto(0);
          const int congratulated = model.congratulations;
          model.moveTileInto(k.code);
          // Space and Return press the button when they come up again, unless the key going
          // down brought a congratulation, whose box took the focus from the button.
          if (onButton && (k.key == Qt::Key_Space || k.key == Qt::Key_Return) &&
              model.congratulations == congratulated)
            model.shuffle(modelRandom);
        }
      } else if (roll < 900) {  // a click on a tile, or where hidden tile 11 leaves the gap
        const int tile = std::uniform_int_distribution<int>(0, 11)(pick);
        what = QStringLiteral("click tile %1").arg(tile);
        clickOn(support::clientRect(form, form.Picture2[tile]).center());
        if (tile != 11 || model.elevenShown) model.click(tile);
      } else if (roll < 930) {
        what = QStringLiteral("click reference picture");
        clickOn(support::clientRect(form, form.Picture3).center());
      } else if (roll < 950) {
        what = QStringLiteral("click background");
        clickOn(QPoint(std::uniform_int_distribution<int>(0, 400)(pick), 480));
      } else if (roll < 985) {
        const bool back = roll % 2;
        what = back ? QStringLiteral("Shift+Tab") : QStringLiteral("Tab");
        const bool swallowed = focusIs(form.Picture3);
        QTest::keyClick(window, back ? Qt::Key_Backtab : Qt::Key_Tab,
                        back ? Qt::ShiftModifier : Qt::NoModifier);
        if (back && !swallowed) model.moveTileInto(0);  // Shift's own key-down, before the Tab
      } else if (roll < 988) {
        what = QStringLiteral("click Shuffle");
        clickOn(support::clientRect(form, form.Command1).center());
        model.shuffle(modelRandom);
      } else if (roll < 990) {
        // No control has the focus: keys go to the window's own handler.
        what = QStringLiteral("focus cleared");
        if (QWidget* f = top->focusWidget()) f->clearFocus();
      } else {
        // Back to the solved order with the gap hidden, so completions keep coming.
        what = QStringLiteral("board reset");
        form.SetBoard(board::Board());
        model.solve();
        model.elevenShown = false;
      }

      if (!openFault.isEmpty())
        QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4")
                             .arg(seed)
                             .arg(n)
                             .arg(what)
                             .arg(openFault)));
      for (int tile = 0; tile < 12; ++tile) {
        const int cell = model.cellOf(tile);
        const auto& t = form.Picture2[tile];
        if (t.Left() != board::CellLeft(cell) || t.Top() != board::CellTop(cell))
          QFAIL(qPrintable(
              QStringLiteral(
                  "seed %1, event %2 (%3): tile %4 at (%5, %6), model says cell %7; board %8")
                  .arg(seed)
                  .arg(n)
                  .arg(what)
                  .arg(tile)
                  .arg(t.Left())
                  .arg(t.Top())
                  .arg(cell)
                  .arg(support::boardPicture(form))));
      }
      if (form.Picture2[11].Visible() != model.elevenShown)
        QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): tile 11 visible %4, model %5")
                             .arg(seed)
                             .arg(n)
                             .arg(what)
                             .arg(form.Picture2[11].Visible())
                             .arg(model.elevenShown)));
      if (boxes.count() != model.congratulations)
        QFAIL(qPrintable(QStringLiteral("seed %1, event %2 (%3): %4 boxes, model %5")
                             .arg(seed)
                             .arg(n)
                             .arg(what)
                             .arg(boxes.count())
                             .arg(model.congratulations)));
      if (n % 1000 == 0) QCoreApplication::processEvents();
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    qInfo("%d random events, seed %u: %d congratulations, %d events while one was up, %.1f s",
          events, seed, model.congratulations, whileOpen, seconds);
    QVERIFY(model.congratulations > 0);
    QVERIFY(whileOpen > 0);
    for (const auto& shown : boxes.shown())
      QCOMPARE(shown.text, QStringLiteral("すごいですね！　完成しました"));
  }
};

QTEST_MAIN(RandomPlayTest)
#include "test_random_play.moc"
