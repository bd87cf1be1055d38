// widgets.h: the Qt widgets behind forms and controls, for code that must speak Qt to them (the
// test suite sends real Qt events this way). The program itself never needs this.
#pragma once

#include <QMenuBar>
#include <QWidget>

#include "forms/control.h"
#include "forms/form.h"
#include "forms/menu_item.h"
#include "forms/timer.h"

namespace forms::qt {

QWidget* windowOf(const Form& form);      // the top-level window
QWidget* clientAreaOf(const Form& form);  // the client area below the menu bar
QMenuBar* menuBarOf(const Form& form);    // null while the form has no menu
QWidget* widgetOf(const Control& control);
bool timerRunning(const Timer& timer);  // whether Qt's timer is waking the program for it

}  // namespace forms::qt
