// test_game.cpp: the game itself with no window: Form1 as the program makes it, on the headless
// back end, played by reporting what a platform would (a shown window made active, keys, clicks,
// ticks of the timer) and read back from what its peers were told: where each tile stands, what
// assistive technology hears, which boxes came, whether the timer wakes the program.
#include <QTest>
#include <array>
#include <chrono>
#include <cmath>

#include "../shared/game.h"
#include "board/geometry.h"
#include "board/notation.h"
#include "forms/headless/headless.h"
#include "window/accessibility.h"
#include "window/keys.h"

Q_DECLARE_METATYPE(std::vector<float>)

namespace {

namespace headless = forms::headless;
using forms::MouseButton;
using support::Solved;

// The program's window, shown and made active as a platform would; the greetings (answered as they
// come) are over. The random source plays `values`, the last again and again.
struct Game {
  support::ScriptedRandom random;
  support::RandomOverride override{random};
  Form1 form;
  explicit Game(std::vector<float> values = {support::NeverMoves}) : random(std::move(values)) {
    form.Show();
    headless::stateOf(form).active = true;
    form.fireActivated();
    headless::runPosted();
  }
  const std::vector<std::string>& announced() const { return headless::stateOf(form).announced; }
};

// A key going down as the platform reports it: to the control with the focus, or to the form
// while none has it.
void key(Form1& form, forms::KeyCode code, forms::Modifiers modifiers = {}) {
  if (forms::Control* focus = headless::focused())
    focus->fireKeyDown(code, modifiers);
  else
    form.fireKeyDown(code, modifiers);
}

void click(forms::Control& control) {
  control.firePress(MouseButton::Main);
  control.fireRelease(MouseButton::Main, true);
}

// The board as the platform shows it: where each tile's peer was placed, '.' for tile 11 while
// it is hidden ("B" shown), '?' for a cell no tile stands in.
QString shownBoard(const Form1& form) {
  QString cells(board::Cells, '?');
  for (int k = 0; k < board::TileCount; ++k) {
    const headless::ControlState& s = headless::stateOf(form.Picture2[k]);
    for (int cell = 0; cell < board::Cells; ++cell)
      if (s.x == static_cast<int>(board::CellLeft(cell)) &&
          s.y == static_cast<int>(board::CellTop(cell)))
        cells[cell] = k == board::GapTile ? (s.visible ? 'B' : '.') : board::tileMark(k);
  }
  QStringList rows;
  for (int r = 0; r < board::Rows; ++r) {
    QStringList row;
    for (int c = 0; c < board::Columns; ++c) row << cells.mid(board::CellAt(r, c), 1);
    rows << row.join(' ');
  }
  return rows.join('/');
}

// Whether the reference picture shows the photograph and nothing over it.
bool referenceIsPhoto(const Form1& form) {
  const forms::Image shown = form.Picture3.compose(form.Picture3.Width(), form.Picture3.Height());
  const forms::Image& photo = *form.Picture1.Picture();
  const int b = form.Picture3.borderWidth();
  for (int y = b; y < shown.height - b; ++y)
    for (int x = b; x < shown.width - b; ++x)
      if (shown.pixel(x, y) != photo.pixel(x - b, y - b)) return false;
  return true;
}

std::string picturePath(const char* name) { return std::string(PUZZLE_TEST_PICTURES) + "/" + name; }

// The colour in the middle of tile k's picture area.
std::uint32_t tileMiddle(const Form1& form, int k) {
  const forms::PictureBox& tile = form.Picture2[k];
  const forms::Image shown = tile.compose(tile.Width(), tile.Height());
  return shown.pixel(shown.width / 2, shown.height / 2) & 0xFFFFFF;
}

bool near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 12)
      return false;
  return true;
}

bool timerRunning(const Form1& form) { return headless::stateOf(form.Timer1).running; }

void tick(Form1& form, int times = 1) {
  for (int i = 0; i < times; ++i) form.Timer1.fireTick();
}

// Ticks until the reference picture shows the photograph again; how many it took (at most `limit`).
int ticksUntilPhoto(Form1& form, int limit = 1000) {
  int ticks = 0;
  while (!referenceIsPhoto(form) && ticks < limit) {
    tick(form);
    ++ticks;
  }
  return ticks;
}

// The numbers that make the start-up shuffle play `ways` and then nothing more: loading first
// draws one number for each of the 45 sparks' colours.
std::vector<float> shuffleOf(std::vector<float> ways) {
  std::vector<float> values(45, 0.0f);
  values.insert(values.end(), ways.begin(), ways.end());
  return values;
}
constexpr float Left = 0.0f, Up = 0.25f, Right = 0.5f, Down = 0.75f;

}  // namespace

class GameTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    headless::runPosted();
    headless::boxes().clear();
    headless::whileShown = nullptr;
    headless::reducedMotion = false;
  }

  // ---- loading and the start-up shuffle

  void startUp_data() {
    QTest::addColumn<std::vector<float>>("random");
    QTest::addColumn<QString>("shown");
    QTest::newRow("a shuffle that moves nothing") << shuffleOf({Up}) << "0 1 2 3/4 5 6 7/8 9 A .";
    QTest::newRow("Down twice, then against the top edge")
        << shuffleOf({Down, Down}) << "0 1 2 ./4 5 6 3/8 9 A 7";
    QTest::newRow("Right, Down, Left, Up: round a square")
        << shuffleOf({Right, Down, Left, Up, Up}) << "0 1 2 3/4 5 7 A/8 9 6 .";
    QTest::newRow("Right three times, then against the left edge")
        << shuffleOf({Right, Right, Right, Right}) << "0 1 2 3/4 5 6 7/. 8 9 A";
  }

  // The board the player first sees is the shuffle's: 1250 keys drawn after the 45 sparks'
  // colours, tile 11 hidden at the gap, every tile placed and described where it stands, the
  // focus on tile 0, and no congratulation whatever the shuffle passed through.
  void startUp() {
    QFETCH(std::vector<float>, random);
    QFETCH(QString, shown);
    Game game(random);
    QCOMPARE(shownBoard(game.form), shown);
    QCOMPARE(support::boardPicture(game.form), shown);
    QCOMPARE(game.random.drawn(), 45 + 1250);
    QCOMPARE(headless::focused(), &game.form.Picture2[0]);
    for (int k = 0; k < board::TileCount; ++k) {
      const headless::ControlState& s = headless::stateOf(game.form.Picture2[k]);
      QCOMPARE(s.width, board::TileWidth);
      QCOMPARE(s.height, board::TileHeight);
      QCOMPARE(
          QString::fromStdString(s.accessibleDescription),
          QString::fromStdString(accessible::PositionDescription(game.form.board().cellOf(k))));
    }
    QCOMPARE(headless::boxes().size(), std::size_t{2});  // the greetings alone
    QVERIFY(game.announced().empty());                   // the shuffle of loading is said to nobody
    QCOMPARE(QString::fromStdString(headless::stateOf(game.form.Picture2[0]).groupDescription),
             QString::fromStdString(accessible::BoardDescription(game.form.board())));
    QVERIFY(!game.form.Timer1.Enabled());
    QVERIFY(!timerRunning(game.form));
  }

  // Loading seeds the random source from the clock once, before it draws a number.
  void loadingSeedsFromClock() {
    struct Recording : forms::RandomSource {
      std::vector<char> calls;  // 's' seeded, 'n' a number drawn
      void seedFromClock() override { calls.push_back('s'); }
      float next() override {
        calls.push_back('n');
        return support::NeverMoves;
      }
    } recording;
    support::RandomOverride useRecording(recording);
    Form1 form;
    QVERIFY(recording.calls.empty());  // made, not yet loaded
    form.Show();
    QCOMPARE(recording.calls.front(), 's');
    QCOMPARE(std::count(recording.calls.begin(), recording.calls.end(), 's'), 1);
    QCOMPARE(recording.calls.size(), std::size_t{1 + 45 + 1250});
  }

  // The particle table of the celebration, as loading fills it: colours follow the random
  // numbers drawn, one per spark, in order.
  void particleTable() {
    std::vector<float> draws;
    for (std::size_t i = 0; i < 45; ++i)
      draws.push_back(std::array{0.0f, 0.34f, 0.9999999f}[i % 3]);
    draws.push_back(support::NeverMoves);
    Game game(draws);
    const auto& p = game.form.particles();
    QCOMPARE(p[0].X, 2000);
    QCOMPARE(p[0].Y, 2440);
    QCOMPARE(p[0].Angle, 0.0f);
    QCOMPARE(p[0].Color, 0u);
    const forms::Color colours[] = {0x00FFFF, 0x0000FF, 0xFFFF00};
    for (int g = 0; g < 3; ++g) {
      for (int m = 1; m <= 15; ++m) {
        const auto& e = p[static_cast<std::size_t>(15 * g + m)];
        QCOMPARE(e.X, 2000);
        QCOMPARE(e.Y, 500);
        QCOMPARE(e.Angle, static_cast<float>(6.28 * m / 15));
        QCOMPARE(e.Color, colours[(15 * g + m - 1) % 3]);
      }
    }
  }

  // ---- the greetings

  // Two boxes, in order, over the window already shown with its shuffled board; input the
  // platform reports while they are up reaches nothing; coming back to the window greets nobody.
  void greetings() {
    headless::boxes().clear();
    support::ScriptedRandom random(shuffleOf({Down}));  // Down until the gap is in the top row
    support::RandomOverride useIt(random);
    Form1 form;
    std::vector<QString> behind;
    int menuChoices = 0;
    headless::whileShown = [&](const headless::Box&) {
      behind.push_back(shownBoard(form));
      key(form, forms::Key::Up);  // would move tile 3 back
      click(form.Picture2[2]);    // would slide it right
      form.fireTab(false);
      form.Command1.firePress(MouseButton::Main);
      form.Command1.fireRelease(MouseButton::Main, true);
      form.Maker.fireClick();
    };
    form.Maker.Click = [&] { ++menuChoices; };
    form.Show();
    QCOMPARE(headless::boxes().size(), std::size_t{0});  // not before the window is active
    headless::stateOf(form).active = true;
    form.fireActivated();
    headless::runPosted();
    const auto& boxes = headless::boxes();
    QCOMPARE(boxes.size(), std::size_t{2});
    QCOMPARE(QString::fromStdString(boxes[0].prompt),
             QStringLiteral("蒼嶺学舎の正面玄関の写真です"));
    QCOMPARE(QString::fromStdString(boxes[1].prompt),
             QStringLiteral("左の写真をクリックして、右の写真と同じようにしてください"));
    for (const auto& box : boxes) {
      QCOMPARE(QString::fromStdString(box.title), QStringLiteral("蒼嶺学舎"));
      QCOMPARE(box.icon, forms::MessageIcon::Information);
      QCOMPARE(box.owner, &form);
    }
    const QString shuffled = "0 1 2 ./4 5 6 3/8 9 A 7";
    QCOMPARE(behind, (std::vector<QString>{shuffled, shuffled}));
    QCOMPARE(shownBoard(form), shuffled);
    QCOMPARE(random.drawn(), 45 + 1250);  // the Shuffle button's click went nowhere
    QCOMPARE(menuChoices, 0);
    QCOMPARE(headless::focused(), &form.Picture2[0]);  // back where it was, Tab went nowhere
    // Another window took the activation and gave it back: no greeting again.
    headless::whileShown = nullptr;
    headless::stateOf(form).active = false;
    headless::stateOf(form).active = true;
    form.fireActivated();
    headless::runPosted();
    QCOMPARE(boxes.size(), std::size_t{2});
  }

  // ---- moves

  void keysFromEveryControl_data() {
    QTest::addColumn<QString>("focus");  // a tile, the button, the reference, or none (the form)
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");
    const QString start = "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("Down on a tile") << "tile 3" << 40 << "0 . 2 3/4 1 6 7/8 9 A 5";
    QTest::newRow("Up on the Shuffle button") << "Command1" << 38 << "0 1 2 3/4 9 6 7/8 . A 5";
    QTest::newRow("Right with no control focused") << "none" << 39 << "0 1 2 3/. 4 6 7/8 9 A 5";
    QTest::newRow("Left on a tile that cannot move") << "tile 0" << 37 << "0 1 2 3/4 6 . 7/8 9 A 5";
    QTest::newRow("Down on the reference picture: nothing") << "Picture3" << 40 << start;
    for (const auto& [name, code] :
         {std::pair{"letter A", 65}, std::pair{"Shift", 16}, std::pair{"Return", 13},
          std::pair{"Home, just below the arrows", 36}, std::pair{"the code after Down", 41}})
      QTest::addRow("%s on a tile moves nothing", name) << "tile 5" << code << start;
  }

  void keysFromEveryControl() {
    QFETCH(QString, focus);
    QFETCH(int, code);
    QFETCH(QString, after);
    Game game;
    support::setBoard(game.form, "0 1 2 3/4 . 6 7/8 9 A 5");
    if (focus.startsWith("tile")) game.form.Picture2[focus.section(' ', 1).toInt()].SetFocus();
    if (focus == "Command1") game.form.Command1.SetFocus();
    if (focus == "Picture3") game.form.Picture3.SetFocus();
    if (focus == "none") {
      game.form.Picture2[0].SetFocus();
      game.form.Picture2[0].SetVisible(false);  // hidden, it loses the focus to nothing
      game.form.Picture2[0].SetVisible(true);
      QVERIFY(!headless::focused());
    }
    key(game.form, static_cast<forms::KeyCode>(code), {.shift = code == 40, .ctrl = code == 37});
    QCOMPARE(shownBoard(game.form), after);
    QVERIFY(headless::boxes().size() == 2);  // unsolved: no congratulation
  }

  void keyNamesDirection_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("way");  // -1: none
    QTest::newRow("Left") << 37 << int(board::Direction::Left);
    QTest::newRow("Up") << 38 << int(board::Direction::Up);
    QTest::newRow("Right") << 39 << int(board::Direction::Right);
    QTest::newRow("Down") << 40 << int(board::Direction::Down);
    QTest::newRow("Home") << 36 << -1;
    QTest::newRow("the code after Down") << 41 << -1;
    QTest::newRow("keypad 2") << 98 << -1;
  }

  // The arrows' codes and the board's directions, both ways.
  void keyNamesDirection() {
    QFETCH(int, code);
    QFETCH(int, way);
    const auto direction = keys::DirectionOfKey(code);
    QCOMPARE(direction ? int(*direction) : -1, way);
    if (direction) QCOMPARE(keys::KeyOf(*direction), code);
  }

  void clicks_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("tile");
    QTest::addColumn<QString>("after");
    QTest::newRow("the tile right of the gap")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 6 << "0 1 2 3/4 6 . 7/8 9 A 5";
    QTest::newRow("three tiles of a row")
        << "0 1 2 3/. 4 5 6/8 9 A 7" << 6 << "0 1 2 3/4 5 6 ./8 9 A 7";
    QTest::newRow("two tiles of a column")
        << "0 . 2 3/4 1 6 7/8 9 A 5" << 9 << "0 1 2 3/4 9 6 7/8 . A 5";
    QTest::newRow("a tile off the gap's lines")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 0 << "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("the hidden gap tile")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 11 << "0 1 2 3/4 . 6 7/8 9 A 5";
  }

  // A click slides the clicked tile and those between it and the gap; the focus goes to it.
  void clicks() {
    QFETCH(QString, before);
    QFETCH(int, tile);
    QFETCH(QString, after);
    Game game;
    support::setBoard(game.form, before);
    click(game.form.Picture2[tile]);
    QCOMPARE(shownBoard(game.form), after);
    if (tile != board::GapTile) QCOMPARE(headless::focused(), &game.form.Picture2[tile]);
  }

  // What assistive technology hears of a move that does not complete the puzzle: the tiles it
  // slid, in order, and where each went; every tile, moved or not, described by where it now
  // stands; only the tiles that moved (and tile 11) placed again.
  void movesSaid_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("input");  // "key N" or "click N"
    QTest::addColumn<QStringList>("said");
    QTest::newRow("a key") << "0 1 2 3/4 . 6 7/8 9 A 5"
                           << "key 37" << QStringList{"ピース 2行3列を位置 2行2列へ"};
    QTest::newRow("a click, three tiles")
        << "0 1 2 3/. 4 5 6/8 9 A 7"
        << "click 6"
        << QStringList{
               "ピース 2行1列を位置 2行1列へ、ピース 2行2列を位置 2行2列へ、ピース 2行3列を位置 "
               "2行3列へ"};
    QTest::newRow("two keys") << "0 1 2 3/4 . 6 7/8 9 A 5"
                              << "key 40 key 38"
                              << QStringList{"ピース 1行2列を位置 2行2列へ",
                                             "ピース 1行2列を位置 1行2列へ"};
    QTest::newRow("a key that moves nothing") << "0 . 2 3/4 1 6 7/8 9 A 5"
                                              << "key 40" << QStringList{};
    QTest::newRow("a click that moves nothing") << "0 1 2 3/4 . 6 7/8 9 A 5"
                                                << "click 0" << QStringList{};
  }

  void movesSaid() {
    QFETCH(QString, before);
    QFETCH(QString, input);
    QFETCH(QStringList, said);
    Game game;
    support::setBoard(game.form, before);
    const QStringList steps = input.split(' ');
    for (int i = 0; i + 1 < steps.size(); i += 2) {
      const board::Board was = game.form.board();
      std::array<int, board::TileCount> placed{};
      for (int k = 0; k < board::TileCount; ++k)
        placed[static_cast<std::size_t>(k)] = headless::stateOf(game.form.Picture2[k]).placements;
      if (steps[i] == "key")
        key(game.form, static_cast<forms::KeyCode>(steps[i + 1].toInt()));
      else
        click(game.form.Picture2[steps[i + 1].toInt()]);
      for (int k = 0; k < board::TileCount; ++k)  // a tile the move left where it was is not placed
        if (was.cellOf(k) == game.form.board().cellOf(k))
          QCOMPARE(headless::stateOf(game.form.Picture2[k]).placements,
                   placed[static_cast<std::size_t>(k)]);
    }
    QStringList heard;
    for (const auto& text : game.announced()) heard << QString::fromStdString(text);
    QCOMPARE(heard, said);
    for (int k = 0; k < board::TileCount; ++k) {
      const int cell = game.form.board().cellOf(k);
      const headless::ControlState& s = headless::stateOf(game.form.Picture2[k]);
      QCOMPARE(QString::fromStdString(s.accessibleDescription),
               QString::fromStdString(accessible::PositionDescription(cell)));
      QCOMPARE(QString::fromStdString(s.accessibleName),
               QString::fromStdString(accessible::PieceName(k)));
    }
    QVERIFY(!game.form.Picture2[board::GapTile].Visible());
    QCOMPARE(QString::fromStdString(headless::stateOf(game.form.Picture2[0]).groupDescription),
             QString::fromStdString(accessible::BoardDescription(game.form.board())));
    QCOMPARE(headless::boxes().size(), std::size_t{2});
  }

  // ---- completion

  void completion_data() {
    QTest::addColumn<QString>("input");
    QTest::newRow("by a key") << "key";
    QTest::newRow("by a click") << "click";
  }

  // The move that completes the board: tile 11 shown at home, the timer on and waking the program
  // for the fireworks, then the congratulation; each tile that moved placed once.
  void completion() {
    QFETCH(QString, input);
    Game game;
    support::setBoard(game.form, support::OneMoveFromSolved);
    const int tenPlaced = headless::stateOf(game.form.Picture2[10]).placements;
    const int elevenPlaced = headless::stateOf(game.form.Picture2[11]).placements;
    bool shownBeforeBox = false, timerBeforeBox = false;
    headless::whileShown = [&](const headless::Box&) {
      shownBeforeBox = headless::stateOf(game.form.Picture2[11]).visible;
      timerBeforeBox = timerRunning(game.form);
    };
    if (input == "key")
      key(game.form, forms::Key::Left);
    else
      click(game.form.Picture2[10]);
    QCOMPARE(shownBoard(game.form), QStringLiteral("0 1 2 3/4 5 6 7/8 9 A B"));
    QVERIFY(shownBeforeBox);
    QVERIFY(timerBeforeBox);
    QVERIFY(game.form.Timer1.Enabled());
    QCOMPARE(headless::boxes().size(), std::size_t{3});
    QCOMPARE(QString::fromStdString(headless::boxes().back().prompt),
             QStringLiteral("すごいですね！　完成しました"));
    QCOMPARE(headless::boxes().back().icon, forms::MessageIcon::Exclamation);
    QCOMPARE(QString::fromStdString(headless::boxes().back().title), QStringLiteral("蒼嶺学舎"));
    QCOMPARE(headless::stateOf(game.form.Picture2[10]).placements, tenPlaced + 1);
    QCOMPARE(headless::stateOf(game.form.Picture2[11]).placements, elevenPlaced + 1);
    QCOMPARE(
        QString::fromStdString(headless::stateOf(game.form.Picture2[11]).accessibleDescription),
        QStringLiteral("位置 3行4列"));
  }

  // On the solved board every key or click that moves nothing congratulates again; a key that
  // moves exchanges a tile with the shown tile 11 and says nothing; only 10 and 11 exchanged is no
  // completion.
  void afterCompletion() {
    Game game;
    support::setBoard(game.form, support::OneMoveFromSolved);
    key(game.form, forms::Key::Left);
    QCOMPARE(headless::boxes().size(), std::size_t{3});
    key(game.form, forms::Key::A);
    click(game.form.Picture2[0]);
    key(game.form, forms::Key::Up);  // against the bottom edge
    QCOMPARE(headless::boxes().size(), std::size_t{6});
    key(game.form, forms::Key::Down);
    QCOMPARE(shownBoard(game.form), QStringLiteral("0 1 2 3/4 5 6 B/8 9 A 7"));
    QCOMPARE(headless::boxes().size(), std::size_t{6});
    support::setBoard(game.form, support::OneMoveFromSolved);  // tile 11 still shown
    key(game.form, forms::Key::A);
    QCOMPARE(headless::boxes().size(), std::size_t{6});
  }

  // The Shuffle button after completion hides tile 11 again, leaves the timer on and resting.
  void shuffleAfterCompletion() {
    Game game({support::NeverMoves});
    support::setBoard(game.form, support::OneMoveFromSolved);
    key(game.form, forms::Key::Left);
    game.random = support::ScriptedRandom({Right});  // three moves, then against the left edge
    click(game.form.Command1);
    QCOMPARE(shownBoard(game.form), QStringLiteral("0 1 2 3/4 5 6 7/. 8 9 A"));
    const QString said = QStringLiteral(
        "シャッフルしました。1行目 ピース 1行1列、ピース 1行2列、ピース 1行3列、ピース 1行4列。"
        "2行目 ピース 2行1列、ピース 2行2列、ピース 2行3列、ピース 2行4列。"
        "3行目 空き、ピース 3行1列、ピース 3行2列、ピース 3行3列。");
    QCOMPARE(QString::fromStdString(game.announced().back()), said);
    QCOMPARE(QString::fromStdString(headless::stateOf(game.form.Picture2[5]).groupDescription),
             said.mid(QStringLiteral("シャッフルしました。").size()));
    QVERIFY(!game.form.Picture2[board::GapTile].Visible());
    QVERIFY(game.form.Timer1.Enabled());
    QVERIFY(!timerRunning(game.form));
    QCOMPARE(headless::boxes().size(), std::size_t{3});
  }

  // ---- the fireworks and the timer

  // A show, tick by tick: the rocket from the first tick, the sparks, then the photograph alone
  // again, for good; the timer wakes the program from the completion to the show's end and rests
  // after it, switched on all the while.
  void fireworks() {
    Game game;
    support::setBoard(game.form, support::OneMoveFromSolved);
    QVERIFY(!timerRunning(game.form));
    key(game.form, forms::Key::Left);
    QVERIFY(timerRunning(game.form));
    QVERIFY(referenceIsPhoto(game.form));
    tick(game.form);
    QVERIFY(!referenceIsPhoto(game.form));  // the rocket
    tick(game.form, 59);
    QVERIFY(!referenceIsPhoto(game.form));  // the sparks
    QVERIFY(timerRunning(game.form));
    const int more = ticksUntilPhoto(game.form);
    QVERIFY2(more > 40 && more < 140,
             qPrintable(QStringLiteral("over after %1 more ticks").arg(more)));
    tick(game.form, 2);  // the last sparks went out: the show ends
    QVERIFY(!timerRunning(game.form));
    QVERIFY(game.form.Timer1.Enabled());
    tick(game.form, 500);
    QVERIFY(referenceIsPhoto(game.form));
    // A key that moves nothing congratulates again, and plays no second show.
    key(game.form, forms::Key::A);
    QCOMPARE(headless::boxes().size(), std::size_t{4});
    QVERIFY(!timerRunning(game.form));
  }

  void fireworksEnd_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("a key that moves") << "key";
    QTest::newRow("a click that moves") << "click";
    QTest::newRow("the Shuffle button") << "shuffle";
  }

  // A change of the board ends the show at once and the timer rests; solving again plays it again.
  void fireworksEnd() {
    QFETCH(QString, how);
    Game game;
    support::setBoard(game.form, support::OneMoveFromSolved);
    key(game.form, forms::Key::Left);
    tick(game.form, 20);
    QVERIFY(!referenceIsPhoto(game.form));
    if (how == "key") key(game.form, forms::Key::Down);
    if (how == "click") click(game.form.Picture2[3]);
    if (how == "shuffle") {
      game.random = support::ScriptedRandom({Right});
      click(game.form.Command1);
    }
    QVERIFY(referenceIsPhoto(game.form));
    QVERIFY(!timerRunning(game.form));
    tick(game.form, 5);  // a tick the platform had queued
    QVERIFY(referenceIsPhoto(game.form));
    support::setBoard(game.form, support::OneMoveFromSolved);
    key(game.form, forms::Key::Left);
    QVERIFY(timerRunning(game.form));
    tick(game.form);
    QVERIFY(!referenceIsPhoto(game.form));
  }

  // Asked for less motion, the show is the rings standing still, as long as a show lasts.
  void fireworksStillForLessMotion() {
    headless::reducedMotion = true;
    Game game;
    support::setBoard(game.form, support::OneMoveFromSolved);
    key(game.form, forms::Key::Left);
    tick(game.form);
    const forms::Image first = game.form.Picture3.compose(529, 441);
    QVERIFY(!referenceIsPhoto(game.form));
    tick(game.form, 100);
    QVERIFY(game.form.Picture3.compose(529, 441).pixels == first.pixels);
    const int more = ticksUntilPhoto(game.form);
    QVERIFY2(more > 20 && more < 80,
             qPrintable(QStringLiteral("over after %1 more ticks").arg(more)));
    QVERIFY(!timerRunning(game.form));
  }

  // ---- the words assistive technology says

  void moveAnnouncements_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("said");
    QTest::newRow("one tile") << "0 1 2 3/4 . 6 7/8 9 A 5" << 6 << "ピース 2行3列を位置 2行2列へ";
    QTest::newRow("three tiles, the one beside the gap first")
        << "0 1 2 3/. 4 5 6/8 9 A 7" << 7
        << "ピース 2行1列を位置 2行1列へ、ピース 2行2列を位置 2行2列へ、ピース 2行3列を位置 "
           "2行3列へ";
    QTest::newRow("nothing moved") << "0 1 2 3/4 . 6 7/8 9 A 5" << 0 << "";
  }

  void moveAnnouncements() {
    QFETCH(QString, before);
    QFETCH(int, cell);
    QFETCH(QString, said);
    board::Board b = *board::parse(before.toStdString());
    const board::Slide slid = b.moveByClick(cell);
    QCOMPARE(QString::fromStdString(accessible::MoveAnnouncement(b, slid)), said);
  }

  void boardDescription_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("gapTileShown");
    QTest::addColumn<QString>("said");
    QTest::newRow("solved, the gap in its corner")
        << Solved << false
        << "1行目 ピース 1行1列、ピース 1行2列、ピース 1行3列、ピース 1行4列。"
           "2行目 ピース 2行1列、ピース 2行2列、ピース 2行3列、ピース 2行4列。"
           "3行目 ピース 3行1列、ピース 3行2列、ピース 3行3列、空き。";
    QTest::newRow("solved, tile 11 shown")
        << Solved << true
        << "1行目 ピース 1行1列、ピース 1行2列、ピース 1行3列、ピース 1行4列。"
           "2行目 ピース 2行1列、ピース 2行2列、ピース 2行3列、ピース 2行4列。"
           "3行目 ピース 3行1列、ピース 3行2列、ピース 3行3列、ピース 3行4列。";
    QTest::newRow("scrambled, the gap in the first row")
        << "5 . 2 3/4 0 6 7/8 9 A 1" << false
        << "1行目 ピース 2行2列、空き、ピース 1行3列、ピース 1行4列。"
           "2行目 ピース 2行1列、ピース 1行1列、ピース 2行3列、ピース 2行4列。"
           "3行目 ピース 3行1列、ピース 3行2列、ピース 3行3列、ピース 1行2列。";
  }

  // The board read in position order, row by row, the gap named while tile 11 is hidden.
  void boardDescription() {
    QFETCH(QString, board);
    QFETCH(bool, gapTileShown);
    QFETCH(QString, said);
    board::Board b = *board::parse(board.toStdString());
    b.setGapTileShown(gapTileShown);
    QCOMPARE(QString::fromStdString(accessible::BoardDescription(b)), said);
  }

  // The tiles are buttons named by their pieces, in a group 盤面; the reference an image.
  void accessibleTree() {
    Game game;
    for (int k = 0; k < board::TileCount; ++k) {
      const headless::ControlState& s = headless::stateOf(game.form.Picture2[k]);
      QCOMPARE(s.accessibleRole, forms::AccessibleRole::PushButton);
      QCOMPARE(QString::fromStdString(s.group), QStringLiteral("盤面"));
    }
    QCOMPARE(QString::fromStdString(headless::stateOf(game.form.Picture2[4]).accessibleName),
             QStringLiteral("ピース 2行1列"));
    QCOMPARE(headless::stateOf(game.form.Picture3).accessibleRole, forms::AccessibleRole::Graphic);
    QCOMPARE(QString::fromStdString(headless::stateOf(game.form.Picture3).accessibleName),
             QStringLiteral("見本の写真"));
    QCOMPARE(QString::fromStdString(headless::captionOf(game.form.Maker)),
             QStringLiteral("作成者"));
    QCOMPARE(QString::fromStdString(headless::stateOf(game.form.Command1).caption),
             QStringLiteral("シャッフル"));
  }

  // ---- a picture of the player's own

  // Opened (by Ctrl+O from a tile, the button or the window, or dropped): the tiles and the
  // reference show it as they showed the photograph, the board is shuffled anew, and it is said.
  void ownPicture_data() {
    QTest::addColumn<QString>("how");
    for (const char* how :
         {"Ctrl+O on a tile", "Ctrl+O on the button", "Ctrl+O on the window", "dropped"})
      QTest::newRow(how) << how;
  }

  void ownPicture() {
    QFETCH(QString, how);
    // Loading's shuffle leaves the board solved; the next one moves the gap up.
    std::vector<float> numbers = shuffleOf({});
    numbers.insert(numbers.end(), board::ShufflePasses, support::NeverMoves);
    numbers.push_back(Down);
    Game game(numbers);
    const QString before = shownBoard(game.form);
    QCOMPARE(before, Solved);
    const int dialogs = headless::fileDialogsShown;
    const forms::FileIn file = forms::FileIn::AtPath(picturePath("orientation-6.jpg"));
    headless::answerFileDialog = [&] { return std::optional(file); };
    if (how == "dropped") {
      game.form.fireFilesDropped({file});
    } else {
      if (how.endsWith("button")) game.form.Command1.SetFocus();
      if (how.endsWith("window"))
        game.form.fireKeyDown('O', {.ctrl = true});  // while no control has the focus
      else
        key(game.form, 'O', {.ctrl = true});
      QCOMPARE(headless::fileDialogsShown, dialogs + 1);
    }
    headless::answerFileDialog = nullptr;
    // The picture, the photograph's size, in both picture areas; each tile its share of it.
    const auto& picture = *game.form.Picture1.Picture();
    QCOMPARE(picture.width, 600);
    QCOMPARE(picture.height, 450);
    QCOMPARE(game.form.Picture3.Picture().get(), game.form.Picture1.Picture().get());
    QVERIFY(referenceIsPhoto(game.form));
    QVERIFY(near(tileMiddle(game.form, 0), 0xDC1E1E));   // red, the top left
    QVERIFY(near(tileMiddle(game.form, 3), 0x1EC81E));   // green, the top right
    QVERIFY(near(tileMiddle(game.form, 8), 0x1E1EDC));   // blue, the bottom left
    QVERIFY(near(tileMiddle(game.form, 10), 0xE6DC1E));  // yellow, the bottom right
    // Shuffled anew.
    QCOMPARE(shownBoard(game.form), QStringLiteral("0 1 2 ./4 5 6 3/8 9 A 7"));
    QVERIFY(!game.announced().empty());
    QCOMPARE(QString::fromStdString(game.announced().back()),
             QStringLiteral("写真を「orientation-6.jpg」にしました。") +
                 QString::fromStdString(accessible::ShuffleAnnouncement(game.form.board())));
    QCOMPARE(headless::boxes().size(), std::size_t{2});  // the greetings alone
  }

  // A file that gives no picture: one box (its name and the reason, the exclamation icon), and
  // the game goes on with the picture and board it had, nothing said.
  void badPicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("text") << "text.jpg"
                          << "「text.jpg」を開けませんでした。写真のファイルではありません。";
    QTest::newRow("cut off")
        << "cut-off.jpg"
        << "「cut-off.jpg」を開けませんでした。ファイルが壊れているか、途中で切れています。";
    QTest::newRow("GIF") << "animation.gif"
                         << "「animation.gif」を開けませんでした。この形式の写真は読めません。JPEG "
                            "か PNG の写真を選んでください。";
    QTest::newRow("too many pixels") << "bomb.png"
                                     << "「bomb.png」を開けませんでした。写真が大きすぎます。";
    QTest::newRow("folder")
        << ""
        << "「pictures」を開けませんでした。フォルダーです。写真のファイルを選んでください。";
    QTest::newRow("gone") << "gone.jpg"
                          << "「gone.jpg」を開けませんでした。ファイルを読み込めません。";
  }

  void badPicture() {
    QFETCH(QString, file);
    QFETCH(QString, message);
    Game game(shuffleOf({Down, Left}));
    const auto photo = game.form.Picture1.Picture();
    const QString board = shownBoard(game.form);
    const std::size_t said = game.announced().size();
    const std::size_t boxes = headless::boxes().size();  // the greetings
    const std::string path =
        file.isEmpty() ? std::string(PUZZLE_TEST_PICTURES) : picturePath(qPrintable(file));
    game.form.fireFilesDropped({forms::FileIn::AtPath(path)});
    QCOMPARE(headless::boxes().size(), boxes + 1);
    const auto& box = headless::boxes().back();
    QCOMPARE(QString::fromStdString(box.prompt), message);
    QCOMPARE(QString::fromStdString(box.title), QStringLiteral("蒼嶺学舎"));
    QCOMPARE(box.icon, forms::MessageIcon::Exclamation);
    QCOMPARE(game.form.Picture1.Picture(), photo);
    QCOMPARE(game.form.Picture3.Picture(), photo);
    QCOMPARE(shownBoard(game.form), board);
    QCOMPARE(game.announced().size(), said);
  }

  // The dialog given up, a drop while a box is up, Ctrl with other keys: nothing opened.
  void nothingOpened() {
    Game game(shuffleOf({Down, Left}));
    const auto photo = game.form.Picture1.Picture();
    const int dialogs = headless::fileDialogsShown;
    key(game.form, 'O', {.ctrl = true});  // the dialog answered with none
    QCOMPARE(headless::fileDialogsShown, dialogs + 1);
    key(game.form, 'O', {.shift = true, .ctrl = true});
    key(game.form, 'O');
    QCOMPARE(headless::fileDialogsShown, dialogs + 1);
    headless::whileShown = [&](const headless::Box&) {
      game.form.fireFilesDropped({forms::FileIn::AtPath(picturePath("orientation-1.jpg"))});
    };
    game.form.Maker.fireClick();
    headless::whileShown = nullptr;
    QCOMPARE(game.form.Picture1.Picture(), photo);
    // Ctrl with an arrow still slides a tile, as before: the key code is what counts.
    const QString before = shownBoard(game.form);
    key(game.form, forms::Key::Right, {.ctrl = true});
    QVERIFY(shownBoard(game.form) != before);
  }

  // Given at start (the command line): the tiles show it from the first, and the greeting about
  // the photograph is left out; a file that gives none is said first, then both greetings.
  void startPicture_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("a picture") << "orientation-1.jpg"
                               << QStringList{
                                      "左の写真をクリックして、右の写真と同じようにしてください"};
    QTest::newRow("no picture")
        << "text.jpg"
        << QStringList{"「text.jpg」を開けませんでした。写真のファイルではありません。",
                       "蒼嶺学舎の正面玄関の写真です",
                       "左の写真をクリックして、右の写真と同じようにしてください"};
  }

  void startPicture() {
    QFETCH(QString, file);
    QFETCH(QStringList, boxes);
    headless::boxes().clear();
    support::ScriptedRandom random({support::NeverMoves});
    support::RandomOverride useIt(random);
    Form1 form;
    const auto photo = form.Picture1.Picture();
    form.SetStartPicture(forms::FileIn::AtPath(picturePath(qPrintable(file))));
    form.Show();
    QCOMPARE(form.Picture1.Picture() != photo, boxes.size() == 1);
    headless::stateOf(form).active = true;
    form.fireActivated();
    headless::runPosted();
    QStringList shown;
    for (const auto& box : headless::boxes()) shown << QString::fromStdString(box.prompt);
    QCOMPARE(shown, boxes);
    QVERIFY(headless::stateOf(form).announced.empty());  // nothing said before the window
  }

  // ---- the credits

  // The credits box, and the board, focus and tile 11 as they were; on a solved board no
  // congratulation with it.
  void credits() {
    Game game;
    support::setBoard(game.form, Solved);
    game.form.Picture2[4].SetFocus();
    game.form.Maker.fireClick();
    QCOMPARE(headless::boxes().size(), std::size_t{3});
    QCOMPARE(QString::fromStdString(headless::boxes().back().prompt),
             QStringLiteral("作成：創作計算部"));
    QCOMPARE(headless::boxes().back().icon, forms::MessageIcon::Information);
    QCOMPARE(shownBoard(game.form), Solved);
    QCOMPARE(headless::focused(), &game.form.Picture2[4]);
  }
};

QTEST_APPLESS_MAIN(GameTest)
#include "test_game.moc"
