#include "platform/FocusStyle.h"

#include "platform/ModuleObjects.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyleOption>
#include <QWidget>

#include <type_traits>

namespace {

/// Draws with a copy of the option that says the focus came by keyboard, when the option is of type Option.
template <class Option, class Base, class Draw>
bool DrawAs(const Base* option, const Draw& draw)
{
    if constexpr (std::is_base_of_v<Base, Option>) {
        if (const auto* typed = qstyleoption_cast<const Option*>(option)) {
            Option shown(*typed);
            shown.state |= QStyle::State_KeyboardFocusChange;
            draw(&shown);
            return true;
        }
    }
    return false;
}

template <class Base, class Draw>
void DrawShowingFocus(const Base* option, const Draw& draw)
{
    const bool hidden = option && (option->state & QStyle::State_HasFocus) &&
                        !(option->state & QStyle::State_KeyboardFocusChange);
    // The most derived option types first: a cast succeeds for any option of a later version.
    if (!hidden ||
        !(DrawAs<QStyleOptionComboBox>(option, draw) || DrawAs<QStyleOptionSpinBox>(option, draw) ||
          DrawAs<QStyleOptionToolButton>(option, draw) || DrawAs<QStyleOptionGroupBox>(option, draw) ||
          DrawAs<QStyleOptionSlider>(option, draw) || DrawAs<QStyleOptionButton>(option, draw) ||
          DrawAs<QStyleOptionFocusRect>(option, draw) || DrawAs<QStyleOptionFrame>(option, draw) ||
          DrawAs<QStyleOptionTab>(option, draw) || DrawAs<QStyleOptionViewItem>(option, draw)))
        draw(option);
}

/// The application's style, drawing the focus as after a move by keyboard.
class FocusStyle : public QProxyStyle {
public:
    FocusStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override
    {
        DrawShowingFocus(option, [&](const QStyleOption* shown) {
            QProxyStyle::drawPrimitive(element, shown, painter, widget);
        });
    }

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override
    {
        DrawShowingFocus(option, [&](const QStyleOption* shown) {
            QProxyStyle::drawControl(element, shown, painter, widget);
        });
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override
    {
        DrawShowingFocus(option, [&](const QStyleOptionComplex* shown) {
            QProxyStyle::drawComplexControl(control, shown, painter, widget);
        });
    }
};

} // namespace

void ShowFocusAlways(QWidget& widget)
{
    QStyle* style = &ModuleObject<FocusStyle>();
    if (widget.style() != style)
        widget.setStyle(style);
    for (QWidget* child : widget.findChildren<QWidget*>()) {
        if (child->style() != style)
            child->setStyle(style);
    }
}
