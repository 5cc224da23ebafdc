#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <random>

/// Seeded damage to a valid input, for the readers of bytes that come from outside: a bit flipped, a byte or
/// a little-endian number set to a value at the edge of its range or one beside what it was, the input cut
/// short, bytes put in, a block taken out or repeated. The same seed does the same to the same input.
class Mutator {
public:
    explicit Mutator(quint32 seed) : random_(seed) {}

    /// The input with one to three changes.
    QByteArray Mutate(QByteArray input);
    /// What the last Mutate did, such as "4 bytes at 8 := 0x7fffffff; cut to 300 bytes".
    const QString& Changes() const { return changes_; }

private:
    /// A number below `bound`, which must be above 0.
    qsizetype Below(qsizetype bound) { return qsizetype(random_() % quint64(bound)); }
    void Note(const QString& change);

    void FlipBit(QByteArray& bytes);
    void SetByte(QByteArray& bytes);
    void SetNumber(QByteArray& bytes);
    void Cut(QByteArray& bytes);
    void PutIn(QByteArray& bytes);
    void TakeOut(QByteArray& bytes);
    void Repeat(QByteArray& bytes);

    std::mt19937 random_;
    QString changes_;
};

/// The most that a reader may hold at once for one damaged input of a few kilobytes, and the longest it may
/// take.
inline constexpr qsizetype kMutantMemory = qsizetype(64) << 20;
inline constexpr unsigned kMutantSeconds = 5;

/// Gives `read` `rounds` damaged copies of `input`, round n made by Mutator(seed + n). A failure names the
/// round's seed and changes, so that it repeats. A round that crashes, trips a sanitizer or runs longer than
/// kMutantSeconds prints them before the program ends; one that holds more than kMutantMemory fails. The
/// rounds stop at the first that fails.
void ForEachMutant(const QByteArray& input, quint32 seed, int rounds,
                   const std::function<void(const QByteArray& mutant)>& read);
