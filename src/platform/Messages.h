#pragma once

#include "contract/WindowMessage.h"

/// Has the receiver handle the message now, and gives its result.
qintptr SendMessage(QObject* receiver, int number, qintptr wParam = 0, qintptr lParam = 0);

/// Queues the message for the receiver.
void PostMessage(QObject* receiver, int number, qintptr wParam = 0, qintptr lParam = 0);

/// The message number for a name, the same wherever in the process it is asked for.
int RegisterWindowMessage(QByteArrayView name);
