#pragma once

#include <QString>

/// The folder of the host's executable, with a final separator. Not the same as the host folder, which is
/// AppDir of the operator context.
QString ExeDir();

/// The real path for a path as the station's settings write it, such as ExeDir() + "Trade\\Data\\x.ini":
/// - either separator will do, and a final one is kept;
/// - each name matches an existing one whatever its letter case;
/// - a drive letter stands for a folder of that name under ExeDir(), where a relative path begins too;
/// - a library's ".dll" becomes ".so".
QString RealPath(const QString& stationPath);

/// Whether a name that came from outside may be used as one step of a path.
bool IsSafeFileName(const QString& name);

/// A text from outside, such as a title, as a name to propose for a local file: separators, control
/// characters, ".." and a leading dot become "_", so that the name leads into no other folder and is no
/// hidden file.
QString PlainFileName(const QString& text);

/// The name to propose for a local file made of a title and an extension: the title as PlainFileName gives
/// it, cut by whole characters so that the name with its extension fits in the 255 bytes that a file name
/// may take on disk.
QString ProposedFileName(const QString& title, const QString& extension);

/// The part after the last separator of either kind.
QString ExtractFileName(const QString& path);

/// The extension with its dot; empty when the name has none.
QString ExtractFileExt(const QString& path);
