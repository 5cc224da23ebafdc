#include "data/THashMaps.h"

#include <algorithm>

int THashMap::Put(const QString& key, const QString& value)
{
    if (IndexOf(key) >= 0)
        return -1;
    keys_.append(key);
    values_.append(value);
    return static_cast<int>(keys_.size() - 1);
}

QString THashMap::Get(const QString& key) const
{
    const qsizetype index = IndexOf(key);
    return index >= 0 ? values_[index] : QString();
}

bool THashMap::ContainsKey(const QString& key) const
{
    return IndexOf(key) >= 0;
}

void THashMap::Clear()
{
    keys_.clear();
    values_.clear();
}

qsizetype THashMap::IndexOf(const QString& key) const
{
    const auto found = std::find_if(keys_.begin(), keys_.end(), [&](const QString& stored) {
        return stored.compare(key, Qt::CaseInsensitive) == 0;
    });
    return found != keys_.end() ? found - keys_.begin() : -1;
}
