#pragma once

#include <QString>

namespace standin {

/// Makes a folder ready to serve as a station and gives its absolute path with a final separator. On first
/// use it gets the files and device libraries of a new station, except those that are there already.
QString PrepareStation(const QString& folder);

} // namespace standin
