// game.cpp: what every test of the game shares.
#include "game.h"

#include <QStringList>
#include <optional>
#include <stdexcept>

#include "board/geometry.h"
#include "board/notation.h"

namespace support {

// Clamping the index makes the last number repeat: with two values, draws 0, 1, 2 read indexes 0,
// 1, 1. The list must hold at least one number.
float ScriptedRandom::next() {
  const std::size_t i = std::min(static_cast<std::size_t>(drawn_), values_.size() - 1);
  ++drawn_;
  return values_[i];
}

// SetRandomSource takes ownership of what it is given, so it gets a forwarding wrapper; `source`
// itself stays the caller's and must outlive this object.
RandomOverride::RandomOverride(forms::RandomSource& source) {
  struct Borrowed : forms::RandomSource {
    forms::RandomSource& inner;
    explicit Borrowed(forms::RandomSource& s) : inner(s) {}
    void seedFromClock() override { inner.seedFromClock(); }
    float next() override { return inner.next(); }
  };
  previous_ = forms::SetRandomSource(std::make_unique<Borrowed>(source));
}

// Nested overrides must end in reverse order, or an earlier source comes back too soon.
RandomOverride::~RandomOverride() { forms::SetRandomSource(std::move(previous_)); }

void setBoard(Form1& form, const QString& picture) {
  std::optional<board::Board> board = board::parse(picture.toStdString());
  // Thrown before the form is touched, so a bad picture leaves its board as it was.
  if (!board) throw std::invalid_argument("no board: " + picture.toStdString());
  board->setGapTileShown(form.board().gapTileShown());
  form.SetBoard(*board);
}

namespace {
// The cell whose top-left corner is (left, top), or -1 if no cell's is.
int cellAtPosition(float left, float top) {
  // Compared exactly: a tile even a fraction off a corner is on no cell.
  for (int cell = 0; cell < board::Cells; ++cell)
    if (board::CellLeft(cell) == left && board::CellTop(cell) == top) return cell;
  return -1;
}
}  // namespace

QString boardPicture(const Form1& form) {
  QString cells[board::Cells];
  for (int k = 0; k < board::TileCount; ++k) {
    const auto& tile = form.Picture2[k];
    const int cell = cellAtPosition(tile.Left(), tile.Top());
    if (cell < 0)
      return QStringLiteral("tile %1 off the cells at (%2, %3)")
          .arg(k)
          .arg(tile.Left())
          .arg(tile.Top());
    // Appended, not assigned, so tiles 6 and 7 sharing a cell read "67" and the cell left empty
    // reads "?".
    cells[cell] += QChar::fromLatin1(board::tileMark(k));
  }
  QStringList rows;
  for (int r = 0; r < board::Rows; ++r) {
    QStringList cs;
    for (int c = 0; c < board::Columns; ++c) {
      const QString& at = cells[board::CellAt(r, c)];
      cs << (at.isEmpty() ? QStringLiteral("?") : at);
    }
    rows << cs.join(' ');
  }
  return rows.join('/');
}

}  // namespace support
