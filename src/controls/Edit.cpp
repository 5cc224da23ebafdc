#include "controls/Edit.h"

#include "formats/Gbk.h"
#include "formats/Text.h"

#include <QValidator>

namespace {

class GbkValidator : public QValidator {
public:
    explicit GbkValidator(TZq08Edit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& /*position*/) const override
    {
        const bool tooLong = edit_->MaxBytes() > 0 && GbkLength(input) > edit_->MaxBytes();
        return FitsGbk(input) && !tooLong ? Acceptable : Invalid;
    }

private:
    const TZq08Edit* edit_;
};

} // namespace

TZq08Edit::TZq08Edit(QWidget* parent) : QLineEdit(parent), Validating(this, /*nullable*/ true)
{
    setValidator(new GbkValidator(this));
    connect(this, &QLineEdit::textEdited, this, [this] {
        SetState(State::Changed);
        emit Changed();
    });
}

void TZq08Edit::SetText(const QString& text)
{
    setText(text);
    SetState(State::Settled);
}

bool TZq08Edit::event(QEvent* event)
{
    return HandleValidationEvent(event) || QLineEdit::event(event);
}

bool TZq08Edit::IsEmptyEntry() const
{
    return IsBlank(text());
}

TZq08PasswordEdit::TZq08PasswordEdit(QWidget* parent) : TZq08Edit(parent)
{
    setEchoMode(Password);
    SetState(State::Unsettled);
}

void TZq08PasswordEdit::SetText(const QString& text)
{
    TZq08Edit::SetText(text);
    SetState(State::Unsettled);
}
