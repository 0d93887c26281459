// A cell's button or picture that is a link behaves as a browser's link does: a resting pointer,
// or the keyboard reaching the button, shows the address in a tooltip; a right click, the Menu
// key and Shift+F10 open a menu that opens the link or copies its address; and the link can be
// dragged out. Nothing of it shows, and nothing is made, until the user does one of these.
#pragma once

#include <QWidget>
#include <string>

#include "forms/runtime.h"

class QMimeData;

namespace vestora::qt {

// Makes the widget of a control described with a link (ControlDescription::link) a link. The
// menu's "open" presses the control's button (FormEvents::Pressed), exactly as a click does.
void MakeLink(QWidget* widget, const forms::ControlDescription& control, const std::string& form,
              forms::FormEvents& events);

// The address as a copy or a drag offers it: text/plain, text/uri-list and, for a drag,
// text/x-moz-url (browsers' own: the address and a title, in UTF-16).
QMimeData* LinkData(const std::string& address, bool forDrag);

// The text the widget's tooltip shows; empty where the widget is no link.
QString LinkTip(const QWidget* widget);

}  // namespace vestora::qt
