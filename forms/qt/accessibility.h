// What screen readers are told about the program's windows and controls, through Qt's
// accessibility interfaces: a window is a frame named by its caption, a framed group a grouping
// named by its caption, a picture box an image with its name and a description of what it shows.
// Labels, push buttons and the message boxes keep Qt's own roles: label, push button, and an
// alert whose label holds its text.
#pragma once

class QWidget;

namespace vestora::qt {

// Installs the factory that makes these interfaces. Call once, after the application object
// exists.
void InstallAccessibility();

// Qt 6.4 makes an interface for every widget whose text or name is set, or that is shown, whether
// or not anything reads them. With no assistive technology listening, those of a window just
// built and shown are dropped (a few hundred bytes a control); a reader that comes later gets
// them made again when it first asks.
void DropUnreadInterfaces(QWidget* window);

}  // namespace vestora::qt
