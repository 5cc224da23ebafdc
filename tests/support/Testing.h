#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gmock/gmock.h>

#include <cstdint>
#include <ostream>
#include <string>

// What every test needs, with or without a desktop.

void PrintTo(const QString& text, std::ostream* out);
void PrintTo(const QByteArray& bytes, std::ostream* out);

inline std::ostream& operator<<(std::ostream& out, const QString& text)
{
    return out << text.toStdString();
}

MATCHER_P(HasText, part, "")
{
    return arg.contains(part);
}

/// Judges work counted (reads, visits) for `count` items and for four times as many: each item is visited at
/// least once, and four times the items take no more than four times the work, where a search through them
/// for each would take sixteen. `what` names the case in a failure.
void ExpectWorkLinear(std::int64_t work, std::int64_t fourTimesWork, std::int64_t count,
                      const std::string& what);

/// Both fail the test when the file cannot be opened. Writing creates the folder.
QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& content);

/// A folder of the operator's own, for the files that an operator picks; it goes with the test.
class LocalFolder : public QTemporaryDir {
public:
    /// Writes the file and gives its path.
    QString File(const QString& name, const QByteArray& content) const
    {
        WriteFile(filePath(name), content);
        return filePath(name);
    }
};

/// The cells of a sheet without the empty cells at the end of each row and the empty rows at the end: what
/// one reader keeps as a blank, another leaves out, and a cell prepared for a mark holds an empty text.
QList<QStringList> Trimmed(QList<QStringList> rows);

/// Runs an outside program and gives what it printed. Any exit code but 0 fails the test.
QString RunProgram(const QString& program, const QStringList& arguments);

/// Runs Debian's Python, which has the packages that judge our files.
QString RunPython(const QString& script, const QStringList& arguments = {});
