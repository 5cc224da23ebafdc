/*
 * Turns numbered messages into Qt events: a sent one lives on the stack and is handled before the
 * call returns, a posted one is a heap object that Qt's queue owns and deletes.
 */
#include "platform/Messages.h"

#include <QCoreApplication>

qintptr SendMessage(QObject* receiver, int number, qintptr wParam, qintptr lParam)
{
    WindowMessage message(number, wParam, lParam);
    QCoreApplication::sendEvent(receiver, &message);
    return message.result;
}

void PostMessage(QObject* receiver, int number, qintptr wParam, qintptr lParam)
{
    QCoreApplication::postEvent(receiver, new WindowMessage(number, wParam, lParam));
}

int RegisterWindowMessage(QByteArrayView name)
{
    constexpr int kFirstRegistered = 0x10000;
    // The 16-bit checksum keeps the result between 0x10000 and 0x1FFFF.
    return kFirstRegistered + qChecksum(name);
}
