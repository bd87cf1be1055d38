// backend.h: what a platform back end supplies. Each back end (forms/qt/, forms/win32/) defines
// these once; the rest of the forms layer calls them, and the program never does: it reaches the
// back end only through the controls and the layer's neutral functions.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "forms/image.h"
#include "forms/message_box.h"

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

// Shows a modal box with one OK button over `owner` (over no window when null), and returns once
// the user has closed it, by OK, Escape or its close button.
void showMessageBox(const Form* owner, const std::string& prompt, const std::string& title,
                    MessageIcon icon);

// Decodes a JPEG held in memory with the platform's decoder. Once it knows the picture's size it
// asks `pixels` for a buffer of width * height pixels, which it fills with 0x..RRGGBB (alpha
// unspecified) row by row; `pixels` answers null for a size it refuses. False if the data is not
// a JPEG it can decode, or the size was refused.
bool decodeJpeg(std::span<const unsigned char> data,
                const std::function<std::uint32_t*(int width, int height)>& pixels);

// Starts decoding a JPEG for DecodingJpeg (forms/image.h), on a helper thread or not, as suits
// the platform; the work ends in DecodeJpeg either way.
std::unique_ptr<DecodingJpeg::Work> startDecodingJpeg(std::span<const unsigned char> data);

// Ends the program at once with `message`, in the platform's way of reporting a fault.
[[noreturn]] void fatal(const char* message);

}  // namespace backend

}  // namespace forms
