#pragma once

#include <QByteArray>
#include <QEvent>
#include <QString>
#include <QVariant>

#include <array>
#include <cstdint>
#include <memory>

/// A numbered message to a widget, with two pointer-sized parameters and a result.
class WindowMessage : public QEvent {
public:
    /// Fixed, because host and module must agree on it without sharing any state.
    static constexpr auto kType = static_cast<Type>(User + 0x4000);

    // The order of every window message, which both sides of the contract know.
    // NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
    WindowMessage(int messageNumber, qintptr w, qintptr l)
        : QEvent(kType), number(messageNumber), wParam(w), lParam(l)
    {}

    /// The event as a window message; null when it is any other event.
    static WindowMessage* From(QEvent* event)
    {
        return event->type() == kType ? static_cast<WindowMessage*>(event) : nullptr;
    }

    template <class T>
    static T* Pointer(qintptr parameter)
    {
        return reinterpret_cast<T*>(parameter); // NOLINT(performance-no-int-to-ptr)
    }

    const int number;
    const qintptr wParam;
    const qintptr lParam;
    qintptr result = 0;
};

namespace message {
constexpr int kClose = 16;
constexpr int kClientBlock = 1579;     ///< to a form of the host; wParam: a TClientBlock, now the receiver's
constexpr int kLinkage = 0x802D;       ///< to a form; lParam: a TLinkageParam
constexpr int kNotify = 0x802E;        ///< to a form; wParam: a notification code, lParam: its argument
constexpr int kData = 0x802F;          ///< to a form; lParam: a TDataBlock, now the form's
constexpr int kFormDestroyed = 0x8030; ///< to the layout form; lParam: the form, to be compared only
} // namespace message

namespace notification {
constexpr int kInit = 0;
constexpr int kApplyUI = 1;
constexpr int kHotKey = 2;
constexpr int kSetFlag = 4;
constexpr int kEvent10 = 10;
constexpr int kEvent11 = 11;
} // namespace notification

/// With FreeAfterUse the form deletes Obj and the record once it has handled the message.
struct TLinkageParam {
    bool FreeAfterUse = false;
    std::int32_t Value1 = 0;
    std::int32_t Value2 = 0;
    QString Text;
    QObject* Obj = nullptr;
    QVariant Data;
};

struct TDataBlock {
    std::int32_t Value1 = 0;
    std::unique_ptr<char[]> Buffer;
    std::int32_t Value2 = 0;
};

/// Names the client for whom the host is to show its client layout.
struct TClientBlock {
    static constexpr char kFundAccount = '1';
    static constexpr char kClientId = '6';

    char Kind = kFundAccount;
    std::array<char, 5> Unused{};
    std::uint8_t Length = 0;
    std::array<char, 255> Text{}; ///< GBK, not terminated
};
static_assert(sizeof(TClientBlock) == 262);
