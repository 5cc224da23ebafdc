#pragma once

#include <QString>
#include <QStringList>

#include <memory>

/// A GBK INI file, read when the object is made. A missing file is an empty one. Sections and keys match
/// whatever their letter case, the first of two equal keys counts, and quotes around a value are dropped.
class IniFile {
public:
    /// Takes a station path; see RealPath.
    explicit IniFile(const QString& stationPath);
    ~IniFile();
    Q_DISABLE_COPY_MOVE(IniFile)

    bool Exists() const;

    QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
    int ReadInteger(const QString& section, const QString& key, int fallback) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback) const;
    /// The keys of a section, in the order of the file.
    QStringList ReadKeys(const QString& section) const;

    /// Replaces the file at once and as a whole. False when it cannot be written.
    bool WriteString(const QString& section, const QString& key, const QString& value);

private:
    struct Content;

    void Load();

    QString path_;
    std::unique_ptr<Content> content_;
};
