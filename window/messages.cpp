// messages.cpp: the greeting when the window first becomes active, and the credits menu.
#include "forms/message_box.h"
#include "board/form1.h"

void Form1::Form_Activate() {
  forms::MsgBox("蒼嶺学舎の正面玄関の写真です", forms::MsgBoxInformation, "蒼嶺学舎");
  forms::MsgBox("左の写真をクリックして、右の写真と同じようにしてください", forms::MsgBoxInformation,
                "蒼嶺学舎");
}

void Form1::Maker_Click() {
  forms::MsgBox("作成：創作計算部", forms::MsgBoxInformation, "蒼嶺学舎");
}
