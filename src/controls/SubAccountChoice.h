#pragma once

#include <QStringList>

class QWidget;

/// Lets the operator choose one of a client's fund accounts. Empty when the operator cancels.
QString ChooseSubAccount(QWidget* parent, const QStringList& accounts);
