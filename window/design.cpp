// design.cpp: Form1 as designed: its controls, caption, size and tab order, and the routing of
// its events to their handlers.
#include <memory>

#include "board/geometry.h"
#include "forms/fonts.h"
#include "resources/resources.h"
#include "window/accessibility.h"
#include "window/form1.h"
#include "window/texts.h"

namespace {
// Where the tiles stand as designed; loading gives them their real size and place.
std::unique_ptr<forms::PictureBox> designTile(forms::Form& form, int k) {
  const int r = board::RowOf(k), c = board::ColumnOf(k);
  return std::make_unique<forms::PictureBox>(form, 24 + 160 * c, 16 + 136 * r, 161,
                                             k == 0 ? 135 : 137);
}
}  // namespace

forms::DecodingJpeg Form1::DecodePhoto() { return forms::DecodingJpeg(resources::PhotoJpeg()); }

Form1::Form1() : Form1(DecodePhoto()) {}

Form1::Form1(forms::DecodingJpeg decodingPhoto)
    : Picture1(*this, 16, 16, board::SourceWidth, board::SourceHeight),
      Picture2(board::TileCount, [this](int k) { return designTile(*this, k); }),
      Command1(*this, 472, 464, 137, 34, texts::ShuffleButton),
      Picture3(*this, 552, 16, board::SourceWidth, board::SourceHeight),  // as large as the source
      Timer1(*this, 20),
      Maker(*this, texts::CreditsItem) {
  // The texts below and the messages draw even where no Japanese font is installed.
  forms::AddFallbackFont(resources::TextFont());
  SetCaption(texts::Caption);
  SetClientSize(1135, 512);
  SetIcon(resources::WindowIcons());

  // One decoded copy of the photograph serves both picture areas.
  const auto photo = decodingPhoto.get();
  Picture1.SetPicture(photo);
  Picture1.SetVisible(false);
  Picture3.SetPicture(photo);
  Picture3.SetBorderStyle(forms::BorderStyle::FixedSingle);
  Picture3.SetFillStyle(forms::FillStyle::Solid);  // the fireworks' particles are filled
  for (int k = 0; k < Picture2.size(); ++k)
    Picture2[k].SetBorderStyle(forms::BorderStyle::FixedSingle);

  // For assistive technology: each tile a button named by its piece of the photograph (loading
  // and every move describe where it stands), the board a group of them, the reference an image.
  for (int k = 0; k < Picture2.size(); ++k) {
    Picture2[k].SetAccessibleRole(forms::AccessibleRole::PushButton);
    Picture2[k].SetAccessibleName(accessible::PieceName(k));
  }
  Picture2.SetAccessibleName(texts::BoardName);
  Picture3.SetAccessibleRole(forms::AccessibleRole::Graphic);
  Picture3.SetAccessibleName(texts::ReferenceName);

  std::vector<forms::Control*> tabOrder = {&Picture1};
  for (int k = 0; k < Picture2.size(); ++k) tabOrder.push_back(&Picture2[k]);
  tabOrder.push_back(&Command1);
  tabOrder.push_back(&Picture3);
  SetTabOrder(tabOrder);

  // Each event goes to its one handler. Keys reach the window's own handler only while no
  // control has the focus; Picture1 and Picture3 have no handlers.
  Load = [this] { Form_Load(); };
  Activate = [this] { Form_Activate(); };
  KeyDown = [this](forms::KeyCode& key, std::int16_t shift) { Form_KeyDown(key, shift); };
  Command1.Click = [this] { Command1_Click(); };
  Command1.KeyDown = [this](forms::KeyCode& key, std::int16_t shift) {
    Command1_KeyDown(key, shift);
  };
  Maker.Click = [this] { Maker_Click(); };
  FileDropped = [this](const forms::FileIn& file) { Form_FileDropped(file); };
  // Where the platform has no drop nor Ctrl+O to offer (a page on a phone), a control of its own.
  OfferFiles(texts::OpenPictureTitle, PicturePatterns());
  Timer1.Tick = [this] { Timer1_Timer(); };
  Picture2.Click = [this](std::int16_t index) { Picture2_Click(index); };
  Picture2.KeyDown = [this](std::int16_t index, forms::KeyCode& key, std::int16_t shift) {
    Picture2_KeyDown(index, key, shift);
  };
}
