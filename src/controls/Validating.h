#pragma once

#include <functional>

class QEvent;
class QWidget;

/// The validation that the input controls share.
///
/// A control validates once for each change by the operator: on Enter, on leaving it, or when a confirming
/// button is pressed. A refused control keeps the focus; Enter then tries again, while Tab passes on. What
/// the program puts into a control is no change.
class Validating {
public:
    virtual ~Validating() = default;

    /// The handler answers whether the entry is accepted.
    void OnValidate(std::function<bool()> handler) { handler_ = std::move(handler); }

    /// Validates now, changed or not. A call from within the control's own handler answers false.
    bool Validate();

    /// Validates each changed control of the form in which `widget` lies, up to the first one refused.
    static bool FinishPending(QWidget* widget);

    /// Enter does not move on from an empty control that is not nullable.
    bool Nullable() const { return nullable_; }
    void SetNullable(bool nullable) { nullable_ = nullable; }

protected:
    enum class State { Settled, Changed, Unsettled };

    Validating(QWidget* control, bool nullable) : control_(control), nullable_(nullable) {}

    /// To be called first by the control's event(); true when the event is used up.
    bool HandleValidationEvent(QEvent* event);
    void SetState(State state) { state_ = state; }

    virtual bool IsEmptyEntry() const = 0;
    virtual bool RunValidation() { return !handler_ || handler_(); }

private:
    bool MayLeaveByKey(int key);
    void ValidateAfterLeaving();

    QWidget* const control_;
    std::function<bool()> handler_;
    State state_ = State::Settled;
    bool nullable_;
    bool validating_ = false;
};
