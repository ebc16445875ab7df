#pragma once

class DbConnection;

// Points the program's one connection at the companion system's database, with the parameters
// the companion system keeps in its own settings file, and opens it.
class ConexaoSetup
{
  public:
    // Bexor or Quentix: "String_Conexao.ini", section "Conexao", Firebird on port 3050 (an empty
    // "Hostname" opens the database file inside this process). Otherwise Zimra: "Config.ini",
    // section "CONEXAO", PostgreSQL, enciphered "SENHA".
    // Never throws and shows nothing: when the database cannot be reached the connection stays
    // closed and the next query opens it on demand and reports the database's error.
    static void doConfiguraConexao(DbConnection &AConexao);
};
