#pragma once

#include "contract/Linkage.h"

class QString;
class QWidget;

// The entries of c_maplund.dll that the client information dialog uses, from "Biz\" under the host folder.

/// Shows the client's archived images inside the panel. `form` is the business form, an IBusinessForm.
LIBRARY_EXPORT void ShowClientImage(QWidget* form, QWidget* panel, const QString& clientId);

/// Removes them again, while the panel still exists.
LIBRARY_EXPORT void FreeClientImage();
