#pragma once

#include <QHash>
#include <QString>

#include <cstdint>

/// Values by name, such as the fields of an answer or the captions of codes. Keys are compared without
/// regard to case, as QString compares them with Qt::CaseInsensitive, and the first value put for a key is
/// the one that stays. A key is found through an index, so that a map of every product TA fills in time
/// linear in their number.
class THashMap {
public:
    /// The key's index, counted from 0 in the order of the keys put, when it is new; -1, and nothing
    /// changes, when it is there already.
    int Put(const QString& key, const QString& value);
    /// Empty for a missing key.
    QString Get(const QString& key) const;
    bool ContainsKey(const QString& key) const;
    void Clear();

    /// How many keys the maps have been given to put or find; each is found in one step, whatever the size of
    /// the map.
    static std::int64_t Visits() { return visits_; }

private:
    /// The key as the index holds it: two keys that are equal without regard to case fold alike.
    static QString Folded(const QString& key);

    QHash<QString, QString> values_; ///< by folded key
    static inline std::int64_t visits_ = 0;
};
