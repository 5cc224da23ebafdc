#pragma once

#include "controls/Validating.h"

#include <QLineEdit>

/// An edit that takes only what GBK can carry.
class TZq08Edit : public QLineEdit, public Validating {
    Q_OBJECT
    Q_PROPERTY(bool Nullable READ Nullable WRITE SetNullable)
    Q_PROPERTY(int MaxBytes READ MaxBytes WRITE SetMaxBytes)

public:
    explicit TZq08Edit(QWidget* parent);

    /// The longest text that the operator can enter, in GBK bytes; 0 for no limit.
    int MaxBytes() const { return maxBytes_; }
    void SetMaxBytes(int bytes) { maxBytes_ = bytes; }

    /// Neither counts as a change, and both drop a pending validation.
    virtual void SetText(const QString& text);
    void Clear() { SetText({}); }

signals:
    /// The operator changed the text.
    void Changed();

protected:
    bool event(QEvent* event) override;
    bool IsEmptyEntry() const override;

private:
    int maxBytes_ = 0;
};

/// Enter submits even an empty password: whether that will do is for the handler to say.
class TZq08PasswordEdit : public TZq08Edit {
    Q_OBJECT

public:
    explicit TZq08PasswordEdit(QWidget* parent);

    void SetText(const QString& text) override;

    /// The password in the form that the counter's older system nodes take.
    QString GetAsPassword() const { return text(); }
};
