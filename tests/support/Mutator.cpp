/*
 * Damages a valid input in repeatable ways and runs a reader on each damaged copy under a time
 * limit and a memory count. ForEachMutant makes a new Mutator for each round, describes the damage
 * in a text and holds a Watch while the reader runs. The Watch puts that text and its counters in
 * file-level variables, because the alarm handler and the sanitizer callbacks are given no
 * context. So only one Watch may exist at a time; its destructor turns off the alarm, the weighing
 * and the text.
 */
#include "support/Mutator.h"

#include <QtEndian>

#include <gmock/gmock.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include <dlfcn.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" {
int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                              void (*onFree)(const volatile void*));
std::size_t __sanitizer_get_current_allocated_bytes();
void __sanitizer_set_death_callback(void (*callback)());
}
#endif

namespace {

constexpr int kMostChanges = 3;
constexpr qsizetype kLongestPutIn = 16;
constexpr qsizetype kLongestTakenOut = 64;
constexpr qsizetype kLongestRepeat = 256;

// ----- The round under way, for what ends the program before a test can say so -----

/// Written before the round starts, so that a signal handler only has to hand it on.
char roundText[1024];
// Zero means that no round is under way. It is set after the text is copied, so a handler that
// sees a length finds the whole text behind it.
std::atomic<std::size_t> roundTextLength = 0;

template <std::size_t N>
void PrintRound(const char (&what)[N])
{
    // N counts the closing zero of the literal, hence N - 1 below. Plain write() is allowed in a
    // signal handler, where a stream could allocate or wait for a lock.
    const std::size_t length = roundTextLength;
    if (length == 0)
        return;
    (void)!write(STDERR_FILENO, what, N - 1);
    (void)!write(STDERR_FILENO, roundText, length);
}

void OnDeath()
{
    PrintRound("\nended while reading ");
}

void OnAlarm(int)
{
    PrintRound("\nhung while reading ");
    // The reader may be in an endless loop, so returning from the handler would only resume it.
    std::abort();
}

// ----- What a round holds at once -----

/// Allocations smaller than this are not weighed one by one: a round that grows large makes larger ones.
constexpr std::size_t kWeighedSize = 4096;

// The malloc hook stays installed for the rest of the process; this flag limits its counting to
// the life of a Watch.
std::atomic<bool> weighing = false;
std::atomic<std::size_t> mostHeld = 0;

#if defined(__SANITIZE_ADDRESS__)
void OnMalloc(const volatile void*, std::size_t size)
{
    // Small allocations still count: their bytes are part of the total that is read at the next
    // one of 4096 bytes or more.
    if (size < kWeighedSize || !weighing.load(std::memory_order_relaxed))
        return;
    const std::size_t held = __sanitizer_get_current_allocated_bytes();
    std::size_t most = mostHeld.load(std::memory_order_relaxed);
    // Another thread may raise the maximum in between. A failed exchange loads the newer value
    // into `most`, and the loop ends once that is no smaller than `held`.
    while (held > most && !mostHeld.compare_exchange_weak(most, held, std::memory_order_relaxed)) {
    }
}

// Giving memory back cannot raise the maximum, but the hooks are installed as a pair.
void OnFree(const volatile void*) {}
#endif

std::size_t Held()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // Without AddressSanitizer the start and the maximum are both 0, so MostHeld gives 0 and only
    // the time limit applies.
    return 0;
#endif
}

/// Watches one round: its time, its memory, and the sanitizers' end of the program.
class Watch {
public:
    explicit Watch(const QString& round)
    {
        // A static's initialiser runs once, so later rounds do not install the hooks again.
        static const bool installed = [] {
#if defined(__SANITIZE_ADDRESS__)
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
            __sanitizer_set_death_callback(OnDeath);
            // The undefined-behaviour checker has its own copy of the common part, and its own callback.
            if (void* checker = dlopen("libubsan.so.1", RTLD_NOW | RTLD_NOLOAD)) {
                using SetCallback = void(void (*)());
                if (void* set = dlsym(checker, "__sanitizer_set_death_callback"))
                    reinterpret_cast<SetCallback*>(set)(OnDeath);
                dlclose(checker);
            }
#endif
            return true;
        }();
        (void)installed;

        const QByteArray text = round.toUtf8() + '\n';
        // A description longer than the buffer is cut to its first 1024 bytes; the length, not a
        // closing zero, marks its end.
        const std::size_t length = std::min(sizeof roundText, std::size_t(text.size()));
        std::copy_n(text.constData(), length, roundText);
        roundTextLength = length;
        // The handler goes in before the alarm is set, since an unhandled SIGALRM ends the program
        // without a word.
        previousAlarm_ = std::signal(SIGALRM, OnAlarm);
        alarm(kMutantSeconds);

        // Taken after the text is made, so that the Watch's own memory is not charged to the
        // reader.
        start_ = Held();
        mostHeld = start_;
        weighing = true;
    }

    ~Watch()
    {
        weighing = false;
        // The alarm is cancelled before the old handler returns; a late one would otherwise reach
        // a handler that knows nothing of rounds.
        alarm(0);
        std::signal(SIGALRM, previousAlarm_);
        roundTextLength = 0;
    }
    Q_DISABLE_COPY_MOVE(Watch)

    /// The most that the round held at once beyond what there was before it.
    qsizetype MostHeld() const
    {
        // With 10 MiB held before the round and a peak of 74 MiB this gives 64 MiB, which just
        // passes kMutantMemory. The min keeps the unsigned subtraction from wrapping.
        return qsizetype(mostHeld.load() - std::min(mostHeld.load(), start_));
    }

private:
    std::size_t start_ = 0;
    void (*previousAlarm_)(int) = nullptr;
};

/// The failures of the running test so far.
int Failures()
{
    // There is a current test only while one runs, so ForEachMutant must be called from inside a
    // test.
    const testing::TestResult* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    int failures = 0;
    for (int i = 0; i < result->total_part_count(); ++i)
        failures += result->GetTestPartResult(i).failed() ? 1 : 0;
    return failures;
}

} // namespace

QByteArray Mutator::Mutate(QByteArray input)
{
    using Change = void (Mutator::*)(QByteArray&);
    // Numbers and bits come first: they reach past a reader's first checks more often than a cut does.
    static constexpr Change kChanges[] = {
        &Mutator::FlipBit,   &Mutator::FlipBit,   &Mutator::SetByte, &Mutator::SetNumber,
        &Mutator::SetNumber, &Mutator::SetNumber, &Mutator::Cut,     &Mutator::PutIn,
        &Mutator::TakeOut,   &Mutator::Repeat,    &Mutator::Repeat,
    };
    // The seed repeats a round only while the draws from random_ keep their number and order; a
    // new entry in kChanges or another call of Below changes what every seed makes.
    changes_.clear();
    const qsizetype count = 1 + Below(kMostChanges);
    for (qsizetype i = 0; i < count; ++i) {
        // Also reached midway, when a cut or a removal left nothing. The other changes pick an
        // existing byte, and Below must not be given 0.
        if (input.isEmpty())
            PutIn(input);
        else
            (this->*kChanges[Below(std::size(kChanges))])(input);
    }
    return input;
}

void Mutator::Note(const QString& change)
{
    changes_ += (changes_.isEmpty() ? "" : "; ") + change;
}

void Mutator::FlipBit(QByteArray& bytes)
{
    const qsizetype at = Below(bytes.size());
    const int bit = int(Below(8));
    bytes[at] = char(bytes[at] ^ (1 << bit));
    Note(QString("bit %1 of byte %2 flipped").arg(bit).arg(at));
}

void Mutator::SetByte(QByteArray& bytes)
{
    static constexpr quint8 kEdges[] = {0x00, 0x01, 0x7F, 0x80, 0xFE, 0xFF};
    const qsizetype at = Below(bytes.size());
    const quint8 value = kEdges[Below(std::size(kEdges))];
    bytes[at] = char(value);
    Note(QString("byte %1 := 0x%2").arg(at).arg(value, 0, 16));
}

/// A length, count or offset of a format: huge, negative, zero, or one beside what it was.
void Mutator::SetNumber(QByteArray& bytes)
{
    static constexpr quint32 kEdges16[] = {0, 1, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    static constexpr quint32 kEdges32[] = {0, 1, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, 0x40000000};
    // Inputs under four bytes get a two-byte number, and a single byte falls through to SetByte.
    const int size = bytes.size() >= 4 && Below(2) ? 4 : 2;
    if (bytes.size() < size)
        return SetByte(bytes);
    // The + 1 admits the last place where the number fits: four bytes in an input of ten may start
    // at 0 to 6.
    const qsizetype at = Below(bytes.size() - size + 1);
    char* field = bytes.data() + at;
    const quint32 was = size == 4 ? qFromLittleEndian<quint32>(field) : qFromLittleEndian<quint16>(field);
    quint32 value = 0;
    switch (Below(3)) {
    case 0:
        // Unsigned, so the edges wrap. A two-byte 0xFFFF becomes 0x10000 here and is stored as 0,
        // which is why the note masks the value as well.
        value = was + 1;
        break;
    case 1:
        value = was - 1;
        break;
    default:
        value = size == 4 ? kEdges32[Below(std::size(kEdges32))] : kEdges16[Below(std::size(kEdges16))];
        break;
    }
    if (size == 4)
        qToLittleEndian<quint32>(value, field);
    else
        qToLittleEndian<quint16>(quint16(value), field);
    Note(QString("%1 bytes at %2 := 0x%3").arg(size).arg(at).arg(size == 4 ? value : value & 0xFFFF, 0, 16));
}

void Mutator::Cut(QByteArray& bytes)
{
    // Below gives less than the size, so at least one byte goes, and perhaps all of them.
    bytes.truncate(Below(bytes.size()));
    Note(QString("cut to %1 bytes").arg(bytes.size()));
}

void Mutator::PutIn(QByteArray& bytes)
{
    const qsizetype at = Below(bytes.size() + 1);
    QByteArray added(1 + Below(kLongestPutIn), '\0');
    for (char& byte : added)
        byte = char(random_());
    bytes.insert(at, added);
    Note(QString("%1 bytes put in at %2").arg(added.size()).arg(at));
}

void Mutator::TakeOut(QByteArray& bytes)
{
    const qsizetype at = Below(bytes.size());
    // `at` is inside the input, so the bound is at least 1: from byte 90 of 100, between 1 and 10
    // bytes go.
    const qsizetype length = 1 + Below(std::min(kLongestTakenOut, bytes.size() - at));
    bytes.remove(at, length);
    Note(QString("%1 bytes at %2 taken out").arg(length).arg(at));
}

void Mutator::Repeat(QByteArray& bytes)
{
    const qsizetype at = Below(bytes.size());
    const qsizetype length = 1 + Below(std::min(kLongestRepeat, bytes.size() - at));
    // The copy lands right behind its original: two bytes from place 1 of "abcd" make "abcbcd".
    bytes.insert(at + length, bytes.mid(at, length));
    Note(QString("%1 bytes at %2 repeated").arg(length).arg(at));
}

void ForEachMutant(const QByteArray& input, quint32 seed, int rounds,
                   const std::function<void(const QByteArray& mutant)>& read)
{
    // Counted from here, so that a failure earlier in the test does not stop the first round.
    const int failuresBefore = Failures();
    for (int n = 0; n < rounds; ++n) {
        Mutator mutator(seed + quint32(n));
        const QByteArray mutant = mutator.Mutate(input);
        const QString round =
            QString("the damaged input of seed %1: %2").arg(seed + quint32(n)).arg(mutator.Changes());
        SCOPED_TRACE(round.toStdString());
        qsizetype held = 0;
        {
            const Watch watch(round);
            read(mutant);
            // Read while the Watch lives but judged after it ends, so that reporting a failure is
            // neither timed nor weighed.
            held = watch.MostHeld();
        }
        EXPECT_LE(held, kMutantMemory) << "bytes held at once";
        if (Failures() > failuresBefore)
            return;
    }
}
