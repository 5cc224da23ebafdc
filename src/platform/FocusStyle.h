#pragma once

class QWidget;

/// Makes the widget and every widget within it show where the focus is, however the focus came there.
///
/// Qt draws the focus of a button or a combo only once the window has seen Tab or a shortcut; the module's
/// forms are worked with Enter, and an operator must see where the next Enter lands.
void ShowFocusAlways(QWidget& widget);
