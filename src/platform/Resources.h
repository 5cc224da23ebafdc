#pragma once

#include <QString>

// The resource library: a binary Qt resource whose files stand in for the module's own.

/// Does nothing when a library is loaded already or the file cannot be loaded.
void LoadResourceLibrary(const QString& stationPath);
void UnloadResourceLibrary();

/// The Qt path of a resource such as "layouts/UFaceAudit.ui": the library's when it has one of that name.
QString ResourcePath(const QString& name);
