#pragma once

#include "support/Desk.h"

/// A desk for the template forms: files of the operator's own, and what the counter keeps of a template.
class TemplateDeskTest : public DeskTest {
protected:
    /// A column of the template stored under the number; empty when there is none.
    QString Stored(const QString& number, const char* column)
    {
        return counter
            .Column(QString("SELECT %1 FROM agree_models WHERE agree_model_no = :n").arg(column),
                    {{"n", number}})
            .value(0);
    }

    LocalFolder local;
};
