// test_pictures.cpp: pictures from outside the program, from a file's bytes to the 600 x 450
// picture the game plays with, on the headless back end (the Linux build's decoders): the files
// of tests/pictures/ (make_pictures.py says what each is), each with the picture or the fault it
// must give; files that cannot be read; the bounds; the EXIF orientation as the bytes say it.
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>

#include "forms/backend.h"
#include "forms/picture_file.h"

namespace {

using forms::PictureFault;

std::string picturePath(const char* name) { return std::string(PUZZLE_TEST_PICTURES) + "/" + name; }

std::vector<unsigned char> bytesOf(const std::string& path) {
  std::vector<unsigned char> bytes;
  const PictureFault read = forms::FileIn::AtPath(path).Read(bytes);
  if (read != PictureFault::None) qFatal("%s cannot be read", path.c_str());
  return bytes;
}

// The upright picture's four quadrants, as make_pictures.py paints them.
constexpr std::uint32_t Red = 0xDC1E1E, Green = 0x1EC81E, Blue = 0x1E1EDC, Yellow = 0xE6DC1E;
using Quadrants = std::array<std::uint32_t, 4>;  // top left, top right, bottom left, bottom right

bool near(std::uint32_t a, std::uint32_t b, int tolerance) {
  for (int shift : {16, 8, 0})
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) >
        tolerance)
      return false;
  return true;
}

QString hex(std::uint32_t c) { return QString::number(c & 0xFFFFFF, 16).rightJustified(6, '0'); }

}  // namespace

Q_DECLARE_METATYPE(forms::PictureFault)
Q_DECLARE_METATYPE(Quadrants)

class TestPictures : public QObject {
  Q_OBJECT

 private slots:
  // Every file of the table: its fault, or a 600 x 450 opaque picture whose quadrants (sampled at
  // their middles, away from the edges JPEG blurs) are the colours given.
  void pictureFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<PictureFault>("fault");
    QTest::addColumn<Quadrants>("quadrants");
    const Quadrants upright = {Red, Green, Blue, Yellow};
    for (int orientation = 1; orientation <= 8; ++orientation) {
      const QString name = QString("orientation-%1.jpg").arg(orientation);
      QTest::newRow(qPrintable(name)) << name << PictureFault::None << upright;
    }
    // Greyscale: each colour's luma.
    auto grey = [](std::uint32_t c) {
      const int y = static_cast<int>(
          std::lround(0.299 * (c >> 16 & 0xFF) + 0.587 * (c >> 8 & 0xFF) + 0.114 * (c & 0xFF)));
      return static_cast<std::uint32_t>(y << 16 | y << 8 | y);
    };
    QTest::newRow("greyscale JPEG") << "greyscale.jpg" << PictureFault::None
                                    << Quadrants{grey(Red), grey(Green), grey(Blue), grey(Yellow)};
    QTest::newRow("CMYK JPEG") << "cmyk.jpg" << PictureFault::None << upright;
    QTest::newRow("progressive JPEG") << "progressive.jpg" << PictureFault::None << upright;
    QTest::newRow("16-bit PNG, taken as sRGB")
        << "sixteen-bit.png" << PictureFault::None << upright;
    QTest::newRow("palette PNG, transparent on white")
        << "palette-transparent.png" << PictureFault::None
        << Quadrants{0xFFFFFF, Green, Blue, Yellow};
    QTest::newRow("one pixel, everywhere")
        << "one-pixel.jpg" << PictureFault::None << Quadrants{Green, Green, Green, Green};
    QTest::newRow("panorama, its middle")
        << "panorama.jpg" << PictureFault::None << Quadrants{Green, Green, Green, Green};
    QTest::newRow("cut off") << "cut-off.jpg" << PictureFault::Corrupt << Quadrants{};
    QTest::newRow("text named .jpg") << "text.jpg" << PictureFault::NotAPicture << Quadrants{};
    QTest::newRow("GIF") << "animation.gif" << PictureFault::Unsupported << Quadrants{};
    QTest::newRow("header of 30,000 x 30,000")
        << "bomb.png" << PictureFault::TooLarge << Quadrants{};
  }

  void pictureFiles() {
    QFETCH(QString, file);
    QFETCH(PictureFault, fault);
    QFETCH(Quadrants, quadrants);
    const auto picture = forms::PictureFromBytes(bytesOf(picturePath(qPrintable(file))), 600, 450);
    QCOMPARE(picture.fault, fault);
    if (fault != PictureFault::None) {
      QVERIFY(!picture.image);
      return;
    }
    QVERIFY(picture.image);
    QCOMPARE(picture.image->width, 600);
    QCOMPARE(picture.image->height, 450);
    for (std::uint32_t p : picture.image->pixels) QCOMPARE(p >> 24, 0xFFu);
    const int xs[] = {150, 450, 150, 450}, ys[] = {112, 112, 337, 337};
    for (int q = 0; q < 4; ++q) {
      const std::uint32_t seen = picture.image->pixel(xs[q], ys[q]);
      if (!near(seen, quadrants[static_cast<std::size_t>(q)], 12))
        QFAIL(qPrintable(QString("quadrant %1 is %2, not %3")
                             .arg(q)
                             .arg(hex(seen), hex(quadrants[static_cast<std::size_t>(q)]))));
    }
  }

  // Files that give no bytes to look at: each fault, and no bytes kept.
  void unreadableFiles() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const std::string folder = dir.path().toStdString();
    std::ofstream(folder + "/empty.jpg").close();
    // Larger than the bound by one byte (a sparse file: no disk taken).
    std::ofstream(folder + "/huge.jpg").close();
    std::filesystem::resize_file(folder + "/huge.jpg", forms::LargestPictureFile + 1);
    const struct {
      std::string path;
      PictureFault fault;
    } cases[] = {{folder + "/empty.jpg", PictureFault::Empty},
                 {folder + "/huge.jpg", PictureFault::TooLarge},
                 {folder, PictureFault::Folder},
                 {folder + "/gone.jpg", PictureFault::Unreadable}};
    for (const auto& c : cases) {
      std::vector<unsigned char> bytes = {1, 2, 3};
      QCOMPARE(forms::FileIn::AtPath(c.path).Read(bytes), c.fault);
      QVERIFY(bytes.empty());
    }
    // A file in hand (the page's) has its name, and the same bound.
    std::vector<unsigned char> bytes;
    const auto inHand = forms::FileIn::WithBytes("写真.jpg", {0xFF, 0xD8});
    QCOMPARE(inHand.Name(), std::string("写真.jpg"));
    QCOMPARE(inHand.Read(bytes), PictureFault::None);
    QCOMPARE(bytes.size(), 2u);
    QCOMPARE(forms::FileIn::AtPath("/some/folder/フォト.png").Name(), std::string("フォト.png"));
  }

  // A JPEG is decoded no larger than needed: the stored photograph (600 x 450) asked for at half
  // its size comes out at half, from libjpeg's own scaling.
  void decodedAtReducedSize() {
    const auto bytes = bytesOf(std::string(PUZZLE_SOURCE_DIR) + "/resources/photo.jpg");
    forms::PictureHeader header;
    QCOMPARE(forms::ReadPictureHeader(bytes, header), PictureFault::None);
    QCOMPARE(header.width, 600);
    forms::Image image;
    bool upright = true;
    QVERIFY(forms::backend::decodePicture(bytes, header, 0.5, image, upright));
    QCOMPARE(image.width, 300);
    QCOMPARE(image.height, 225);
    QVERIFY(!upright);
  }

  // The orientation as the EXIF block says it, in either byte order; 1 for anything that does
  // not hold together (the fuzzer tries the rest).
  void exifOrientation_data() {
    QTest::addColumn<QByteArray>("tiff");
    QTest::addColumn<int>("orientation");
    // A TIFF header and IFD0 with one entry: tag 0x0112, SHORT, count 1, the value.
    auto ifd = [](bool little, int value, int type = 3, int count = 1) {
      QByteArray t;
      auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
          t.append(static_cast<char>(little ? v >> (8 * i) : v >> (8 * (bytes - 1 - i))));
      };
      t.append(little ? "II" : "MM");
      put(42, 2);
      put(8, 4);
      put(1, 2);
      put(0x0112, 2);
      put(static_cast<std::uint32_t>(type), 2);
      put(static_cast<std::uint32_t>(count), 4);
      put(static_cast<std::uint32_t>(value), 2);
      put(0, 2);
      return t;
    };
    QTest::newRow("little-endian, 6") << ifd(true, 6) << 6;
    QTest::newRow("big-endian, 8") << ifd(false, 8) << 8;
    QTest::newRow("out of range") << ifd(true, 9) << 1;
    QTest::newRow("not a SHORT") << ifd(true, 6, 4) << 1;
    QTest::newRow("IFD past the end") << ifd(true, 6).left(12) << 1;
    QTest::newRow("no TIFF") << QByteArray("XX*\0", 4) << 1;
  }

  void exifOrientation() {
    QFETCH(QByteArray, tiff);
    QFETCH(int, orientation);
    // In a JPEG: the start of image, APP1 with "Exif\0\0" and the TIFF, then the end.
    QByteArray jpeg("\xFF\xD8\xFF\xE1", 4);
    const int length = 2 + 6 + static_cast<int>(tiff.size());
    jpeg.append(static_cast<char>(length >> 8)).append(static_cast<char>(length & 0xFF));
    jpeg.append("Exif\0\0", 6).append(tiff).append("\xFF\xD9", 2);
    const auto* data = reinterpret_cast<const unsigned char*>(jpeg.constData());
    QCOMPARE(forms::JpegOrientation({data, static_cast<std::size_t>(jpeg.size())}), orientation);
  }
};

QTEST_GUILESS_MAIN(TestPictures)
#include "test_pictures.moc"
