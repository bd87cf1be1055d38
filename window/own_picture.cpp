// own_picture.cpp: a picture of the player's own in place of the photograph, from the command
// line, a file dropped on the window or one chosen with Ctrl+O (taken by picture.cpp), and what
// the player is told: the new picture and board, or why a file gave no picture, with nothing
// changed.
#include "forms/message_box.h"
#include "window/accessibility.h"
#include "window/form1.h"
#include "window/texts.h"

namespace {

const char* reason(forms::PictureFault fault) {
  switch (fault) {
    case forms::PictureFault::Unreadable: return texts::NotReadable;
    case forms::PictureFault::Folder: return texts::IsAFolder;
    case forms::PictureFault::Empty: return texts::IsEmpty;
    case forms::PictureFault::TooLarge: return texts::IsTooLarge;
    case forms::PictureFault::NotAPicture: return texts::IsNoPicture;
    case forms::PictureFault::Unsupported: return texts::IsOtherKind;
    case forms::PictureFault::Corrupt:
    case forms::PictureFault::None: break;
  }
  return texts::IsBroken;
}

}  // namespace

std::string Form1::PictureFaultMessage(const std::string& name, forms::PictureFault fault) {
  return accessible::Filled(texts::PictureNotOpened, name, reason(fault));
}

void Form1::OpenPicture(const forms::FileIn& file) {
  forms::PictureFault fault;
  if (!TakePicture(file, fault)) {
    forms::MsgBox(PictureFaultMessage(file.Name(), fault), forms::MsgBoxExclamation,
                  texts::BoxTitle);
    return;
  }
  if (Visible())
    Announce(accessible::Filled(texts::NewPicture, file.Name(),
                                accessible::ShuffleAnnouncement(board_)));
}

const std::vector<std::string>& Form1::PicturePatterns() {
  static const std::vector<std::string> patterns = {"*.jpg", "*.jpeg", "*.jpe",  "*.jfif",
                                                    "*.png", "*.JPG",  "*.JPEG", "*.PNG"};
  return patterns;
}

void Form1::ChoosePicture() {
  if (auto file =
          forms::ChooseFileToOpen(texts::OpenPictureTitle, texts::PictureFiles, PicturePatterns()))
    OpenPicture(*file);
}

void Form1::SetStartPicture(forms::FileIn file) { startPicture_ = std::move(file); }

void Form1::Form_FileDropped(const forms::FileIn& file) { OpenPicture(file); }
