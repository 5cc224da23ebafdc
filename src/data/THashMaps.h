#pragma once

#include <QStringList>

/// Values by name, such as the fields of an answer or the captions of codes. Keys are compared without
/// regard to case, and the first value put for a key is the one that stays. Entries keep their order and
/// are found by a scan: the maps hold one answer's fields or one lookup's rows.
class THashMap {
public:
    /// The key's index when it is new; -1, and nothing changes, when it is there already.
    int Put(const QString& key, const QString& value);
    /// Empty for a missing key.
    QString Get(const QString& key) const;
    bool ContainsKey(const QString& key) const;
    void Clear();

private:
    qsizetype IndexOf(const QString& key) const;

    QStringList keys_;
    QStringList values_; ///< parallel to keys_
};
