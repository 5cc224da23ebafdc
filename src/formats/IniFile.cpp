/*
 * Keeps a parsed copy of an INI file in memory and answers reads from that copy. The typed reads
 * all go through ReadString, so they share its unquoting. A write parses the file again, changes
 * one key and saves the whole text as GBK.
 */
#include "formats/IniFile.h"

#include "formats/Gbk.h"
#include "formats/Paths.h"
#include "formats/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <SimpleIni.h>

// The parser gets UTF-8, in which no byte of a Chinese character can pass for a bracket or a letter.
struct IniFile::Content {
    CSimpleIniA ini{/*utf8*/ false, /*several values for a key*/ true};
};

namespace {

QString Unquoted(const QString& value)
{
    // Only one matching pair goes: "a" in double quotes loses them, while a lone quote or two
    // different ones stay.
    const bool quoted =
        value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.endsWith(value[0]);
    return quoted ? value.mid(1, value.size() - 2) : value;
}

} // namespace

IniFile::IniFile(const QString& stationPath) : path_(RealPath(stationPath))
{
    Load();
}

// Defined here because the unique_ptr needs the complete Content to delete it.
IniFile::~IniFile() = default;

void IniFile::Load()
{
    // A fresh parser, since LoadData adds to what a parser already holds.
    content_ = std::make_unique<Content>();
    content_->ini.SetSpaces(false);
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly))
        content_->ini.LoadData(FromGbk(file.readAll()).toStdString());
}

bool IniFile::Exists() const
{
    return QFileInfo(path_).isFile();
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const
{
    const char* value = content_->ini.GetValue(qUtf8Printable(section), qUtf8Printable(key));
    // Null means that the key is missing. A key with an empty value gives an empty string, not the
    // fallback.
    return value ? Unquoted(value) : fallback;
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const
{
    return StrToIntDef(ReadString(section, key), fallback);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const
{
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

QStringList IniFile::ReadKeys(const QString& section) const
{
    CSimpleIniA::TNamesDepend entries;
    content_->ini.GetAllKeys(qUtf8Printable(section), entries);
    // The parser hands keys out in its own sorted order, so the file's order has to be restored.
    entries.sort(CSimpleIniA::Entry::LoadOrder());
    QStringList keys;
    for (const auto& entry : entries)
        keys.append(entry.pItem);
    return keys;
}

bool IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // Another program may have changed the file since it was read.
    Load();
    content_->ini.SetValue(qUtf8Printable(section), qUtf8Printable(key), qUtf8Printable(value), nullptr,
                           /*replace*/ true);
    std::string text;
    content_->ini.Save(text);

    QDir().mkpath(QFileInfo(path_).path());
    // The text goes to a temporary file, which replaces the old one only in commit().
    QSaveFile file(path_);
    return file.open(QIODevice::WriteOnly) && file.write(ToGbk(QString::fromStdString(text))) >= 0 &&
           file.commit();
}
