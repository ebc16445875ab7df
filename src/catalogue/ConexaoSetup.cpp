#include "catalogue/ConexaoSetup.h"

#include "common/HostProduct.h"
#include "common/SystemSettings.h"
#include "common/UtilCriptografia.h"
#include "common/UtilIni.h"
#include "common/db/DbConnection.h"

#include <exception>

namespace
{

void configureFirebird(DbConnection &conexao)
{
    const QString file = QStringLiteral("String_Conexao.ini");
    const QString section = QStringLiteral("Conexao");
    conexao.setDatabase(TUtilIni::doLeString(file, section, QStringLiteral("Database"), QString()));
    conexao.setPassword(TUtilIni::doLeString(file, section, QStringLiteral("Password"),
                                             SystemSettings::firebirdDefaultPassword()));
    conexao.setUserName(
        TUtilIni::doLeString(file, section, QStringLiteral("user_name"), QStringLiteral("SYSDBA")));
    conexao.setDriver(DbConnection::Driver::Firebird);
    // The companion system's server always listens on Firebird's standard port.
    conexao.setPort(QStringLiteral("3050"));
    conexao.setHostName(
        TUtilIni::doLeString(file, section, QStringLiteral("Hostname"), QStringLiteral("localhost")));
}

void configurePostgres(DbConnection &conexao)
{
    const QString file = QStringLiteral("Config.ini");
    const QString section = QStringLiteral("CONEXAO");
    conexao.setDatabase(TUtilIni::doLeString(file, section, QStringLiteral("BANCO"), QString()));
    // A stored password is cipher text; only an absent key gives the default, used as it is.
    // The marker default cannot come from a file: values are read as text lines.
    const QString absent = QStringLiteral("\u0001");
    const QString stored = TUtilIni::doLeString(file, section, QStringLiteral("SENHA"), absent);
    conexao.setPassword(stored == absent ? SystemSettings::postgresDefaultPassword()
                                         : TUtilCriptografia::doDescriptografar(stored));
    conexao.setUserName(TUtilIni::doLeString(file, section, QStringLiteral("USUARIO"),
                                             SystemSettings::postgresDefaultUser()));
    conexao.setDriver(DbConnection::Driver::PostgreSQL);
    conexao.setPort(TUtilIni::doLeString(file, section, QStringLiteral("PORTA"), QStringLiteral("5432")));
    conexao.setHostName(
        TUtilIni::doLeString(file, section, QStringLiteral("SERVIDOR"), QStringLiteral("localhost")));
}

} // namespace

void ConexaoSetup::doConfiguraConexao(DbConnection &AConexao)
{
    try {
        AConexao.close();
        if (HostProduct::IsBexor() || HostProduct::IsQuentix())
            configureFirebird(AConexao);
        else
            configurePostgres(AConexao);
        AConexao.open();
    } catch (const std::exception &) {
        // Silent by design: the product load that follows reports the failure.
    } catch (...) {
    }
}
