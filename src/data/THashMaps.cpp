#include "data/THashMaps.h"

int THashMap::Put(const QString& key, const QString& value)
{
    const QString folded = Folded(key);
    if (values_.contains(folded))
        return -1;
    values_.insert(folded, value);
    return static_cast<int>(values_.size() - 1);
}

QString THashMap::Get(const QString& key) const
{
    return values_.value(Folded(key));
}

bool THashMap::ContainsKey(const QString& key) const
{
    return values_.contains(Folded(key));
}

void THashMap::Clear()
{
    values_.clear();
}

// QString's comparison without case folds each character by itself, a surrogate pair as one, and
// compares the folds; folding the key in the same way gives equal keys one spelling.
QString THashMap::Folded(const QString& key)
{
    ++visits_;
    QString folded;
    folded.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar character = key[i];
        if (character.isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate())
            folded += QStringView(
                QChar::fromUcs4(QChar::toCaseFolded(QChar::surrogateToUcs4(character, key[++i]))));
        else
            folded += character.toCaseFolded();
    }
    return folded;
}
