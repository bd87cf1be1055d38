// backend.h: what a platform back end supplies. Each back end (forms/qt/, ...) defines these
// once; the rest of the forms layer and the program only ever call them through the controls.
#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "forms/image.h"

namespace forms {

class Form;
class FormPeer;
class ControlPeer;
class ButtonPeer;
class TimerPeer;
class MenuItemPeer;
class PictureBox;
class CommandButton;
class Timer;
class MenuItem;

namespace backend {

std::unique_ptr<FormPeer> createFormPeer(Form& form);
std::unique_ptr<ControlPeer> createPictureBoxPeer(PictureBox& box);
std::unique_ptr<ButtonPeer> createButtonPeer(CommandButton& button);
std::unique_ptr<TimerPeer> createTimerPeer(Timer& timer, Form& parent);
std::unique_ptr<MenuItemPeer> createMenuItemPeer(MenuItem& item, Form& parent);

}  // namespace backend

// Decodes a JPEG held in memory into opaque pixels. A picture that cannot be decoded is a fault
// of the build, not of the user: the program stops with a message.
std::shared_ptr<const Image> DecodeJpeg(std::span<const unsigned char> data);

}  // namespace forms
