#include "controls/Layout.h"

#include "controls/Animation.h"
#include "controls/Button.h"
#include "controls/CheckCombo.h"
#include "controls/ComboBox.h"
#include "controls/DateEdit.h"
#include "controls/Edit.h"
#include "controls/IDEdit.h"
#include "controls/ListView.h"
#include "formats/Errors.h"
#include "platform/FocusStyle.h"
#include "platform/ModuleObjects.h"
#include "platform/Resources.h"

#include <QFile>
#include <QLabel>
#include <QUiLoader>

namespace {

constexpr const char* kIsFormProperty = "isForm";

template <class Control>
QWidget* CreateIfNamed(const QString& className, QWidget* parent)
{
    return className == QLatin1String(Control::staticMetaObject.className()) ? new Control(parent) : nullptr;
}

template <class... Controls>
QWidget* CreateOneOf(const QString& className, QWidget* parent)
{
    QWidget* control = nullptr;
    ((control = control ? control : CreateIfNamed<Controls>(className, parent)), ...);
    return control;
}

QWidget* CreateControl(const QString& className, QWidget* parent)
{
    return CreateOneOf<TAnimate,          //
                       TDateEdit,         //
                       TZq08Button,       //
                       TZq08CheckCombo,   //
                       TZq08ComboBox,     //
                       TZq08Edit,         //
                       TZq08IDEdit,       //
                       TZq08IDRZEdit,     //
                       TZq08ListView,     //
                       TZq08PasswordEdit, //
                       TZq08SwitchLabel>(className, parent);
}

class LayoutLoader : public QUiLoader {
public:
    LayoutLoader()
    {
        clearPluginPaths();
        setTranslationEnabled(false);
    }

    bool LoadInto(QWidget* form, QIODevice& layout)
    {
        root_ = form;
        return load(&layout) == form;
    }

    QWidget* createWidget(const QString& className, QWidget* parent, const QString& name) override
    {
        // The layout's top widget is the form that exists already.
        QWidget* widget = root_ ? std::exchange(root_, nullptr) : CreateControl(className, parent);
        if (!widget)
            widget = QUiLoader::createWidget(className, parent, name);
        if (widget)
            widget->setObjectName(name);
        // Qt would otherwise render a client's name as markup.
        if (auto* label = qobject_cast<QLabel*>(widget))
            label->setTextFormat(Qt::PlainText);
        return widget;
    }

private:
    QWidget* root_ = nullptr;
};

} // namespace

void LoadLayout(QWidget* form, const QString& unit)
{
    QFile layout(ResourcePath("layouts/" + unit + ".ui"));
    if (!layout.open(QIODevice::ReadOnly) || !ModuleObject<LayoutLoader>().LoadInto(form, layout))
        throw Error(QString("无法载入界面%1").arg(unit));
    form->setProperty(kIsFormProperty, true);
    ShowFocusAlways(*form);
}

QWidget* FormOf(QWidget* widget)
{
    while (!widget->isWindow() && !widget->property(kIsFormProperty).toBool())
        widget = widget->parentWidget();
    return widget;
}

void SilenceComponents(QWidget* form)
{
    for (QObject* component : form->findChildren<QObject*>())
        QObject::disconnect(component, nullptr, form, nullptr);
}

bool IsEnterKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

void NamedComponent::RaiseMissing() const
{
    throw Error(QString("界面%1缺少控件%2").arg(form_->objectName(), name_));
}
