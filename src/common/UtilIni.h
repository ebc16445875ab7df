#pragma once

#include <QString>

// Single reads and writes of INI settings files in the current working folder, with the
// rules of the Windows profile functions: section and key names match without regard to
// case, values are trimmed and lose one pair of enclosing quotes, at most 2047 characters
// are returned, and a missing file, section or key gives the caller's default.
// AFile is a file name relative to the working folder; empty means "Config.ini".
// Writes throw std::runtime_error("Unable to write to <full path>") when refused.
class TUtilIni
{
  public:
    static QString doLeString(const QString &AFile, const QString &ASecao, const QString &ACampo,
                              const QString &APadrao);
    static int doLeInteger(const QString &AFile, const QString &ASecao, const QString &ACampo, int APadrao);
    static bool doLeBoolean(const QString &AFile, const QString &ASecao, const QString &ACampo, bool APadrao);

    static void doGravaString(const QString &AFile, const QString &ASecao, const QString &ACampo,
                              const QString &AValor);
    static void doGravaInteger(const QString &AFile, const QString &ASecao, const QString &ACampo,
                               int AValor);
    static void doGravaBoolean(const QString &AFile, const QString &ASecao, const QString &ACampo,
                               bool AValor);

    // The full path an operation works on: working folder + AFile (or "Config.ini").
    static QString doCaminhoArquivo(const QString &AFile);
};
