#pragma once

#include <QByteArray>
#include <QString>

// The system's own settings. Every value has a compiled-in default; an optional file
// "Tagmira.ini" beside the executable (section "Sistema") overrides any of them.
// The file is read afresh at every call, so tests and installers can change it at any time.
// Secret values (passwords, cipher key) must never be logged or shown to the user.
class SystemSettings
{
  public:
    static QString firebirdDefaultPassword(); // key FirebirdSenha, default "masterkey"
    static QString postgresDefaultUser();     // key PostgresUsuario, default "postgres"
    static QString postgresDefaultPassword(); // key PostgresSenha, default "postgres"
    static QString cipherKey();           // key ChaveCriptografia: 94 characters of A-Z, 0-9 and one blank
    static QString updateServerBaseUrl(); // key ServidorAtualizacao: https base address, no trailing "/"
    static QString updatePublisherKey();  // key ChavePublicador: Ed25519 public key, 64 hex digits
    static QByteArray updatePublisherKeyBytes(); // the same as 32 bytes; empty when not 64 hex digits
    static QString pingHost();                   // key HostPing: public host of the connectivity check
    static QString
    extraCaCertificatesFile(); // key CertificadosCA: extra trusted CA file (PEM), default empty

    // The settings file in use: "Tagmira.ini" in the executable's folder unless set here.
    static QString settingsFile();
    // Points the settings at another file (tests); an empty name restores the default.
    static void setSettingsFile(const QString &AFile);

    // Name of the section read in the settings file.
    static QString sectionName();
};
