#pragma once

class QWidget;

/// Makes every control of the widget's window show where the focus is, however the focus came there, also
/// when the widget is shown in another window later.
///
/// Qt draws the focus of a button or a combo only once the window has seen Tab or a shortcut; the module's
/// forms are worked with Enter, and an operator must see where the next Enter lands.
void ShowFocusAlways(QWidget& widget);

/// Frames a control on which the style shows no focus, such as a photo that keys work on or a plain list, in
/// the highlight while it has the focus.
void FrameFocus(QWidget& control);
