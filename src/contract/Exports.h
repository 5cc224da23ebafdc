#pragma once

#include "contract/Linkage.h"

#include <cstdint>

class QWidget;

// All that c_tolvane.so exports. Texts are zero-terminated GBK. The calls come on the host's
// user-interface thread; the four that only describe the module need no QApplication.

/// Counts one more use. The first use registers `resourcePath`, a binary Qt resource whose
/// /layouts/<Unit>.ui files replace the module's own; a file that cannot be loaded is passed over.
LIBRARY_EXPORT void BizInit(int reserved1, const char* resourcePath, void* host, int reserved2);

/// Counts one use less. The last one frees all that the module holds; its forms must be gone by then.
LIBRARY_EXPORT void BizUninit();

/// "<module>=<caption>".
LIBRARY_EXPORT const char* BizGetCategory();

/// "<entry>=<caption>" for each entry, joined by carriage returns.
LIBRARY_EXPORT const char* BizGetAllEntry();

/// "M<menu number>=<module>.<entry>(Tag=)" for each entry, joined by carriage returns. The block stays the
/// module's.
LIBRARY_EXPORT char* BizGetLayout();

/// A new form owned by `owner`, or null for an unknown name. The form is an IBusinessForm; the host docks it
/// and then sends it the set-up notification.
LIBRARY_EXPORT QWidget* BizEntry(const char* entryName, QWidget* owner);

/// Runs one catalogued counter function on a form that is set up. Gives the counter's result, 0 for success.
LIBRARY_EXPORT int BizExecFlow(QWidget* form, int functionNo);

/// Puts the form's set-up context back in force. Always null.
LIBRARY_EXPORT QWidget* BizGetModalForm(QWidget* form, int reserved);

/// The kind of module, into a buffer of at least 33 bytes, and the two halves of its version.
LIBRARY_EXPORT void BizGetDevInfo(char* tag, std::int32_t* version1, std::int32_t* version2);
