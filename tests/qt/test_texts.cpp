// test_texts.cpp: every text the program draws comes out as glyphs, whatever fonts the machine
// has: the caption of the Shuffle button, the menu item, and the text and OK button of every
// message box. Run once for each font set named by TEXTS_FONTS, with FONTCONFIG_FILE naming a
// configuration that holds just those fonts:
//   system    the machine's own fonts, as installed
//   none      no font at all
//   latin     Latin fonts only
//   japanese  a Japanese font only, standing for a Japanese desktop
#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "forms/qt/widgets.h"
#include "support.h"

namespace {

const QString OwnFont = QStringLiteral("Puzzle Gothic");  // the font compiled into the program

struct Text {
  QString where;
  QString text;
  QFont font;
};

// Which font draws each character of `text`, and whether it has a glyph for it. Lays the text
// out as a widget's drawing does, with the same font and its fallbacks.
QStringList problems(const Text& t, const QRawFont& desktop) {
  QStringList found;
  QString text = t.text;
  text.remove('&');  // a mnemonic marker, not drawn
  QTextLayout layout(text, t.font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  for (int i = 0; i < text.size(); ++i) {
    const QChar ch = text[i];
    const auto runs = layout.glyphRuns(i, 1);
    if (runs.isEmpty()) {
      found << QStringLiteral("%1: '%2' has no glyph run").arg(t.where, ch);
      continue;
    }
    for (const QGlyphRun& run : runs) {
      // A real font, with the character in it: not the box Qt draws when no font has it.
      const QRawFont raw = run.rawFont();
      if (!raw.isValid() || raw.fontTable("cmap").isEmpty() || !raw.supportsCharacter(ch) ||
          run.glyphIndexes().contains(0u)) {
        found << QStringLiteral("%1: '%2' is a missing-glyph box").arg(t.where, ch);
        continue;
      }
      // The program's own font stands behind the desktop's: it draws exactly what the desktop's
      // font lacks, before any other font of the machine. Japanese characters come in a
      // Japanese face either way.
      const QString family = raw.familyName();
      if (desktop.supportsCharacter(ch) && family == OwnFont)
        found << QStringLiteral("%1: '%2' drawn with %3, not the desktop's font")
                     .arg(t.where, ch, family);
      if (!desktop.supportsCharacter(ch) && family != OwnFont)
        found << QStringLiteral("%1: '%2' drawn with %3, not the program's own")
                     .arg(t.where, ch, family);
      if (ch.unicode() >= 0x80 && family != OwnFont && !family.contains(QStringLiteral("JP")))
        found << QStringLiteral("%1: '%2' drawn with %3, not a Japanese face")
                     .arg(t.where, ch, family);
    }
  }
  return found;
}

Text boxText(const QMessageBox* box, const QString& where) {
  const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
  return {where, label ? label->text() : QString(), label ? label->font() : box->font()};
}

}  // namespace

class TextsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { support::quietOffscreenNotices(); }

  void everyTextDrawsAsGlyphs() {
    const QString fonts = qEnvironmentVariable("TEXTS_FONTS", QStringLiteral("system"));
    const QStringList installed = QFontDatabase::families();
    if (fonts == "none")
      QVERIFY2(!installed.contains(QStringLiteral("DejaVu Sans")), "the font set holds fonts");
    if (fonts != "none" && fonts != "system")
      QVERIFY2(installed.size() > 3, "the font set is empty");

    // The texts, each with the font its widget draws it in: the window's own, then every box
    // the program shows (with its OK button), as they come up.
    std::vector<Text> texts;
    support::MessageBoxes boxes;
    boxes.onEachBox([&](QMessageBox* box) {
      texts.push_back(boxText(box, QStringLiteral("box %1").arg(boxes.count())));
      for (const QAbstractButton* button : box->buttons())
        texts.push_back(
            {QStringLiteral("box %1 button").arg(boxes.count()), button->text(), button->font()});
    });
    support::ScriptedRandom random({support::NeverMoves});
    support::RandomOverride useRandom(random);
    Form1 form;
    form.Show();
    // The window's own texts in the fonts they are first drawn in, before the event loop runs.
    const QWidget* button = forms::qt::widgetOf(form.Command1);
    texts.push_back({QStringLiteral("Shuffle button"),
                     static_cast<const QPushButton*>(button)->text(), button->font()});
    QMenuBar* menu = forms::qt::menuBarOf(form);
    texts.push_back({QStringLiteral("menu item"), menu->actions().first()->text(), menu->font()});
    QTRY_COMPARE(boxes.count(), 2);  // the greetings
    support::chooseCredits(form);
    QCOMPARE(boxes.count(), 3);  // the credits
    support::setBoard(form, support::OneMoveFromSolved);
    support::pressKey(form, Qt::Key_Left);
    QCOMPARE(boxes.count(), 4);  // the congratulation

    QCOMPARE(texts.size(), std::size_t{10});
    // The desktop's own font, as the machine resolves it: invalid where it has no font at all.
    const QRawFont desktop =
        installed.size() > 3
            ? QRawFont::fromFont(
                  QFont(QFontInfo(QFontDatabase::systemFont(QFontDatabase::GeneralFont)).family()))
            : QRawFont();
    QStringList found;
    for (const Text& t : texts) {
      QVERIFY2(!t.text.isEmpty(), qPrintable(t.where));
      found << problems(t, desktop);
    }
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
  }
};

QTEST_MAIN(TextsTest)
#include "test_texts.moc"
