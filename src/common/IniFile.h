#pragma once

#include <QString>
#include <QStringList>

// One INI file read and written with the rules of the Windows profile functions:
// section and key names match without regard to case, values lose surrounding blanks and one
// pair of enclosing quotes and are cut at 2047 characters, missing entries give the default.
// Nothing is cached: every call reads the file again. Files are read as UTF-8, or as
// Windows-1252 when they are not valid UTF-8, and written back in the encoding they had.
class IniFile
{
  public:
    static constexpr int maxValueLength = 2047;

    explicit IniFile(const QString &APath) : fPath(APath) {}

    const QString &path() const { return fPath; }

    QString readString(const QString &ASection, const QString &AKey, const QString &ADefault) const;
    // Creates the file, section or key as needed; throws std::runtime_error
    // "Unable to write to <path>" when the file cannot be written (also a read-only file).
    void writeString(const QString &ASection, const QString &AKey, const QString &AValue) const;

  private:
    struct Content {
        QStringList lines;
        bool latin = false; // read as Windows-1252
        bool bom = false;   // UTF-8 with a byte order mark
        QString lineBreak = QStringLiteral("\r\n");
        bool exists = false;
    };
    Content load() const;
    [[noreturn]] void failWrite() const;

    QString fPath;
};
