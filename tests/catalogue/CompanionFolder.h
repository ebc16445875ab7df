#pragma once

#include "TestDatabases.h"
#include "common/SystemSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// A temporary companion folder that is the working folder while the object lives, as the
// program finds it when installed beside a companion system.
class CompanionFolder
{
  public:
    CompanionFolder() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    explicit CompanionFolder(const TestDbParams &params) : CompanionFolder()
    {
        TestDatabases::writeCompanionFolder(m_dir.path(), params);
    }
    ~CompanionFolder() { QDir::setCurrent(m_previous); }
    CompanionFolder(const CompanionFolder &) = delete;
    CompanionFolder &operator=(const CompanionFolder &) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &content) const
    {
        QFile file(filePath(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(content);
    }

  private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Points the system's own default database credentials at the test servers for the test's life.
class TestServerDefaults
{
  public:
    TestServerDefaults()
    {
        QFile file(m_dir.filePath(QStringLiteral("Tagmira.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(QStringLiteral("[%1]\nFirebirdSenha=%2\nPostgresUsuario=%3\nPostgresSenha=%4\n")
                           .arg(SystemSettings::sectionName(), qEnvironmentVariable("TEST_FB_PASSWORD"),
                                qEnvironmentVariable("TEST_PG_USER"),
                                qEnvironmentVariable("TEST_PG_PASSWORD"))
                           .toUtf8());
        file.close();
        SystemSettings::setSettingsFile(file.fileName());
    }
    ~TestServerDefaults() { SystemSettings::setSettingsFile(QString()); }

  private:
    QTemporaryDir m_dir;
};
