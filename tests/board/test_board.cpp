// test_board.cpp: the board's rules, as tables of boards written as small pictures: the slides
// by direction and the moves by click, what each move slid, the solved test, the shuffle's
// directions, and the notation. No window: the board alone.
#include <QTest>
#include <random>

#include "board/board.h"
#include "board/notation.h"

// Checks the board's rules against tables of small text pictures, where a dot stands for the gap
// and A for tile 10. Most tests come in pairs: a function ending in _data fills a table, and the
// function of the same name runs once per row, reads the board, makes the move and compares both
// the tiles reported and the board left behind. Other tests play moves in sequence and check what
// must hold after each. The metatype declarations let the tables hold tile lists and directions in
// their columns.
Q_DECLARE_METATYPE(std::vector<int>)
Q_DECLARE_METATYPE(board::Direction)

namespace {

// Reads a picture that has to be a board. One that does not parse ends the whole run through
// qFatal, so a typing slip in a table cannot pass for a result, and the dereference below relies
// on that.
board::Board at(const char* picture) {
  const auto parsed = board::parse(picture);
  if (!parsed) qFatal("not a board: %s", picture);
  return *parsed;
}

// Boards are compared as text so that a failure prints both pictures. The text has spaces between
// cells and slashes between rows, so expected pictures must be spelled exactly that way.
QString written(const board::Board& b) { return QString::fromStdString(board::picture(b)); }

// Keeps the order of the slide, which the tables check as well as the tiles.
std::vector<int> tiles(const board::Slide& slid) { return {slid.begin(), slid.end()}; }

// A direction is the way the tile travels, not the gap: Down brings the tile above the gap down
// into it.
constexpr board::Direction Left = board::Direction::Left, Up = board::Direction::Up,
                           Right = board::Direction::Right, Down = board::Direction::Down;

}  // namespace

// Qt Test finds the tests by their being private slots and pairs a table with its test by name
// alone, so renaming one of a pair means renaming the other.
class BoardTest : public QObject {
  Q_OBJECT

 private slots:
  void slides_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<board::Direction>("way");
    QTest::addColumn<QString>("after");
    QTest::addColumn<std::vector<int>>("slid");
    // The gap stands in cell 5 with a neighbour on every side: 1 above, 9 below, 4 to the left and
    // 6 to the right, so one board serves all four directions.
    const QString middle = "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("Down: the tile above the gap")
        << middle << Down << "0 . 2 3/4 1 6 7/8 9 A 5" << std::vector{1};
    QTest::newRow("Up: the tile below")
        << middle << Up << "0 1 2 3/4 9 6 7/8 . A 5" << std::vector{9};
    QTest::newRow("Right: the tile on its left")
        << middle << Right << "0 1 2 3/. 4 6 7/8 9 A 5" << std::vector{4};
    QTest::newRow("Left: the tile on its right")
        << middle << Left << "0 1 2 3/4 6 . 7/8 9 A 5" << std::vector{6};
    // At an edge no tile stands on the side that the direction would draw from; the slide is then
    // empty and the board stays as it was.
    QTest::newRow("gap in the top row, Down moves nothing")
        << "0 . 2 3/4 5 6 7/8 9 A 1" << Down << "0 . 2 3/4 5 6 7/8 9 A 1" << std::vector<int>{};
    QTest::newRow("gap in the bottom row, Up moves nothing")
        << "0 1 2 3/4 5 6 7/8 . A 9" << Up << "0 1 2 3/4 5 6 7/8 . A 9" << std::vector<int>{};
    QTest::newRow("gap in the left column, Right moves nothing")
        << "0 1 2 3/. 5 6 7/8 9 A 4" << Right << "0 1 2 3/. 5 6 7/8 9 A 4" << std::vector<int>{};
    QTest::newRow("gap in the right column, Left moves nothing")
        << "0 1 2 3/4 5 6 ./8 9 A 7" << Left << "0 1 2 3/4 5 6 ./8 9 A 7" << std::vector<int>{};
    // Solved, the gap is in the bottom right corner, cell 11, so only the tile above it (7) and
    // the one on its left (10) can move.
    const QString solved = "0 1 2 3/4 5 6 7/8 9 A .";
    QTest::newRow("solved, Down moves tile 7")
        << solved << Down << "0 1 2 3/4 5 6 ./8 9 A 7" << std::vector{7};
    QTest::newRow("solved, Right moves tile 10")
        << solved << Right << "0 1 2 3/4 5 6 7/8 9 . A" << std::vector{10};
    QTest::newRow("solved, Up moves nothing") << solved << Up << solved << std::vector<int>{};
    QTest::newRow("solved, Left moves nothing") << solved << Left << solved << std::vector<int>{};
    QTest::newRow("gap in a corner, Down and Right blocked")
        << ". 1 2 3/4 5 6 7/8 9 A 0" << Down << ". 1 2 3/4 5 6 7/8 9 A 0" << std::vector<int>{};
  }

  void slides() {
    QFETCH(QString, before);
    QFETCH(board::Direction, way);
    QFETCH(QString, after);
    QFETCH(std::vector<int>, slid);
    board::Board b = at(qPrintable(before));
    // The slide comes first because it changes the board that the next line writes out.
    QCOMPARE(tiles(b.slide(way)), slid);
    QCOMPARE(written(b), after);
  }

  // Each slide undone by its opposite, from every cell the gap can stand in.
  void slideThenOppositeRestores() {
    const std::pair<board::Direction, board::Direction> opposites[] = {
        {Down, Up}, {Up, Down}, {Right, Left}, {Left, Right}};
    for (int gap = 0; gap < board::Cells; ++gap) {
      std::array<int, board::Cells> cells{};
      for (int c = 0; c < board::Cells; ++c) cells[static_cast<std::size_t>(c)] = c;
      // Starts from every tile at home and exchanges the gap with the tile of the chosen cell: gap
      // 0 gives ". 1 2 3/4 5 6 7/8 9 A 0". For the gap's own home the exchange changes nothing.
      std::swap(cells[static_cast<std::size_t>(gap)], cells[board::GapTile]);
      for (auto [key, back] : opposites) {
        board::Board b(cells);
        const board::Board start = b;
        // Blocked by the edge, so there is nothing to undo.
        if (b.slide(key).empty()) continue;
        // Without this check, a slide that reported a tile but moved none could still seem to be
        // restored.
        QVERIFY2(b != start,
                 qPrintable(QStringLiteral("gap at %1, way %2").arg(gap).arg(int(key))));
        QCOMPARE(b.slide(back).size(), 1);
        QCOMPARE(written(b), written(start));
      }
    }
  }

  void clickMoves_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cell");
    QTest::addColumn<QString>("after");
    QTest::addColumn<std::vector<int>>("slid");  // the tile next to the gap first
    QTest::newRow("one cell, right of the gap")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 6 << "0 1 2 3/4 6 . 7/8 9 A 5" << std::vector{6};
    QTest::newRow("one cell, left of the gap")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 4 << "0 1 2 3/. 4 6 7/8 9 A 5" << std::vector{4};
    QTest::newRow("one cell, above the gap")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 1 << "0 . 2 3/4 1 6 7/8 9 A 5" << std::vector{1};
    QTest::newRow("one cell, below the gap")
        << "0 1 2 3/4 . 6 7/8 9 A 5" << 9 << "0 1 2 3/4 9 6 7/8 . A 5" << std::vector{9};
    QTest::newRow("two cells, right of the gap")
        << "0 1 2 3/. 4 6 7/8 9 A 5" << 6 << "0 1 2 3/4 6 . 7/8 9 A 5" << std::vector{4, 6};
    QTest::newRow("two cells, left of the gap")
        << "0 1 2 3/4 6 . 7/8 9 A 5" << 4 << "0 1 2 3/. 4 6 7/8 9 A 5" << std::vector{6, 4};
    // The gap is in cell 4 and the click in cell 7: tiles 4, 5 and 6 each go one cell left, and
    // the gap ends in the clicked cell.
    QTest::newRow("three cells, gap at the left")
        << "0 1 2 3/. 4 5 6/8 9 A 7" << 7 << "0 1 2 3/4 5 6 ./8 9 A 7" << std::vector{4, 5, 6};
    QTest::newRow("three cells, gap at the right")
        << "0 1 2 3/4 5 6 ./8 9 A 7" << 4 << "0 1 2 3/. 4 5 6/8 9 A 7" << std::vector{6, 5, 4};
    QTest::newRow("two cells, below the gap")
        << "0 . 2 3/4 1 6 7/8 9 A 5" << 9 << "0 1 2 3/4 9 6 7/8 . A 5" << std::vector{1, 9};
    QTest::newRow("two cells, above the gap")
        << "0 1 2 3/4 9 6 7/8 . A 5" << 1 << "0 . 2 3/4 1 6 7/8 9 A 5" << std::vector{9, 1};
    // The gap is in cell 5. Cells 0 and 3 share neither its row nor its column, so no line of
    // tiles can slide.
    const QString board = "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("diagonal neighbour moves nothing") << board << 0 << board << std::vector<int>{};
    QTest::newRow("a knight's move away moves nothing")
        << board << 3 << board << std::vector<int>{};
    QTest::newRow("the gap itself moves nothing") << board << 5 << board << std::vector<int>{};
  }

  void clickMoves() {
    QFETCH(QString, before);
    QFETCH(int, cell);
    QFETCH(QString, after);
    QFETCH(std::vector<int>, slid);
    board::Board b = at(qPrintable(before));
    QCOMPARE(tiles(b.moveByClick(cell)), slid);
    QCOMPARE(written(b), after);
  }

  // A click makes one move: the clicked tile ends next to the gap, and clicking it again moves it
  // back alone.
  void secondClickPutsBack() {
    board::Board b = at("0 1 2 3/. 4 5 6/8 9 A 7");
    b.moveByClick(7);
    QCOMPARE(b.gap(), 7);
    QCOMPARE(b.cellOf(6), 6);
    // The 6 here is a cell, while in cellOf above it is a tile; the two agree because tile 6 has
    // just landed at home.
    QCOMPARE(tiles(b.moveByClick(6)), std::vector{6});
    QCOMPARE(written(b), QStringLiteral("0 1 2 3/4 5 . 6/8 9 A 7"));
  }

  void solved_data() {
    QTest::addColumn<QString>("board");
    QTest::addColumn<bool>("solved");
    QTest::newRow("every tile home") << "0 1 2 3/4 5 6 7/8 9 A ." << true;
    // One slide short of solved: the gap itself must be home too.
    QTest::newRow("only tiles 10 and 11 changed places") << "0 1 2 3/4 5 6 7/8 9 . A" << false;
    // The gap being home is not enough either.
    QTest::newRow("two tiles changed places, gap home") << "1 0 2 3/4 5 6 7/8 9 A ." << false;
    QTest::newRow("gap in the top-left corner") << ". 1 2 3/4 5 6 7/8 9 A 0" << false;
  }

  void solved() {
    QFETCH(QString, board);
    QFETCH(bool, solved);
    QCOMPARE(at(qPrintable(board)).solved(), solved);
  }

  // The gap's tile, once shown, changes places like the hidden one; moves leave it shown.
  void shownGapTileMovesAlike() {
    // A new board is solved, so Down moves tile 7. The picture still writes the gap as a dot
    // although its tile is shown.
    board::Board b;
    b.setGapTileShown(true);
    QCOMPARE(tiles(b.slide(Down)), std::vector{7});
    QCOMPARE(written(b), QStringLiteral("0 1 2 3/4 5 6 ./8 9 A 7"));
    QVERIFY(b.gapTileShown());
    QCOMPARE(tiles(b.moveByClick(b.gap())), std::vector<int>{});
    QVERIFY(!board::Board().gapTileShown());
  }

  // Each direction takes a quarter of the range from 0 up to 1, and a boundary belongs to the
  // quarter above it. The two long fractions are the nearest floats below 0.25 and below 1.
  void shuffleDirections_data() {
    QTest::addColumn<float>("r");
    QTest::addColumn<board::Direction>("way");
    QTest::newRow("0 is Left") << 0.0f << Left;
    QTest::newRow("just below a quarter is Left") << 0.24999999f << Left;
    QTest::newRow("a quarter is Up") << 0.25f << Up;
    QTest::newRow("a half is Right") << 0.5f << Right;
    QTest::newRow("three quarters is Down") << 0.75f << Down;
    QTest::newRow("the largest number below 1 is Down, never past it") << 0.99999994f << Down;
  }

  void shuffleDirections() {
    QFETCH(float, r);
    QFETCH(board::Direction, way);
    QCOMPARE(board::ShuffleDirection(r), way);
  }

  // Long random play, checked against what every move must keep: each tile once, each slid tile
  // one cell nearer the old gap along one line, the gap where the last slid tile was, and the
  // board written and read back the same.
  void randomMovesKeepTheBoardWhole() {
    // The fixed seed makes every run play the same moves, so a failure can be repeated by its move
    // number.
    std::mt19937 pick(1213);
    board::Board b;
    for (int n = 0; n < 20000; ++n) {
      // The move changes b in place, so the old board and the old gap must be kept beforehand.
      const board::Board before = b;
      const int gap = b.gap();
      const bool byKey = pick() % 2;
      // The cast relies on the four directions being numbered 0 to 3.
      const board::Slide slid = byKey ? b.slide(static_cast<board::Direction>(pick() % 4))
                                      : b.moveByClick(static_cast<int>(pick() % board::Cells));
      for (int i = 0; i < slid.size(); ++i) {
        const int from = before.cellOf(slid[i]), to = b.cellOf(slid[i]);
        const bool row = board::RowOf(from) == board::RowOf(gap);
        // The cell number changes by 1 along a row and by a whole row's length along a column.
        // With the gap in cell 4, a tile from cell 6 must land in 5; with the gap in 1, a tile
        // from 9 must land in 5 as well.
        const int step =
            row ? (gap > from ? 1 : -1) : (gap > from ? board::Columns : -board::Columns);
        QVERIFY2(to == from + step, qPrintable(QStringLiteral("move %1: tile %2 went %3 -> %4")
                                                   .arg(n)
                                                   .arg(slid[i])
                                                   .arg(from)
                                                   .arg(to)));
      }
      // Tiles are listed from the gap outwards, so the last one leaves the cell that becomes the
      // new gap. An empty slide must leave the board untouched.
      if (!slid.empty())
        QCOMPARE(b.gap(), before.cellOf(slid[slid.size() - 1]));
      else
        QCOMPARE(written(b), written(before));
      // A tile standing in two cells would fail here, since cellOf can name only one of them.
      for (int cell = 0; cell < board::Cells; ++cell) QCOMPARE(b.cellOf(b.tileAt(cell)), cell);
      QCOMPARE(board::parse(board::picture(b)), std::optional(b));
    }
  }

  void notation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");  // empty: not a board
    QTest::newRow("spaced") << "0 1 2 3/4 . 6 7/8 9 A 5"
                            << "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("unspaced") << "0123/4.67/89A5"
                              << "0 1 2 3/4 . 6 7/8 9 A 5";
    QTest::newRow("a tile twice") << "0 1 2 3/4 . 6 7/8 9 A 4"
                                  << "";
    QTest::newRow("no gap") << "0 1 2 3/4 5 6 7/8 9 A 6"
                            << "";
    // Twelve cells in all, but split 3, 5 and 4: the length of each row counts, not just the
    // total.
    QTest::newRow("a short row") << "0 1 2/3 4 5 6 7/8 9 A ."
                                 << "";
    QTest::newRow("four rows") << "0 1 2 3/4 5 6 7/8 9 A ./0 1 2 3"
                               << "";
    QTest::newRow("two rows") << "0 1 2 3/4 5 6 7"
                              << "";
    // B would be 11, the gap's own tile, which the notation writes only as a dot.
    QTest::newRow("a tile that does not exist") << "0 1 2 3/4 5 6 7/8 9 B ."
                                                << "";
  }

  void notation() {
    QFETCH(QString, text);
    QFETCH(QString, read);
    const auto parsed = board::parse(text.toStdString());
    // A refused text gives a null QString, which Qt holds equal to an empty one.
    QCOMPARE(parsed ? written(*parsed) : QString(), read);
  }
};

// The board needs no application object, so main is made without one. The .moc file is included
// below because the Q_OBJECT class is defined in this source file rather than in a header.
QTEST_APPLESS_MAIN(BoardTest)
#include "test_board.moc"
