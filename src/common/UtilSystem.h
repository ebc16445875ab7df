#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class QObject;

// Small stateless helpers: texts, numbers, colours, objects, connectivity and the build version.
class TUtilSystem
{
  public:
    // Texts
    static QString doRemoveAcento(const QString &aText);     // àÁç... -> aAc..., others unchanged
    static QString doRemoveAcentoAnsi(const QString &pText); // reduced to US-ASCII, "?" where no match
    static QString doSomenteNumeros(const QString &AValor);  // only 0-9
    static QString doSomenteLetras(const QString &AValor);   // only A-Z and a-z
    static QString doLimparString(const QString &ATexto);    // without - . , : ; * blank / \ _ +
    static QString doRetirarZeros(const QString &ATexto);    // without leading zeros
    static int doContaCaracter(const QString &ATexto, QChar ACaracter);
    static bool doSubstringExiste(const QStringList &aArrayMatriz, const QString &aTextoBusca);
    static bool IsValueIn(int AValue, const QList<int> &AValues);

    // Numbers and colours (conversion errors throw std::runtime_error)
    static double doTruncaValores(double Valor, int Decimais); // cut, never rounded, in the user's locale
    static int doHexToTColor(const QString &AColor);           // "RRGGBB" -> 0xBBGGRR

    // Objects: copies every readable, writable Q_PROPERTY of Source to the property of the same
    // name of Dest, in alphabetical order; throws at the first one Dest cannot take.
    static void doCopyObject(const QObject *Source, QObject *Dest);

    // System
    static QString doNomeComputador();
    static QString doSelecionaDiretorio(); // folder picker; empty when cancelled

    // Connectivity
    // True when a TCP connection to the URL's server (port of the URL, else 80/443) succeeds.
    static bool IsPossuiConexaoInternet(const QString &AUrl);
    // One ICMP echo to SystemSettings::pingHost(); true when a reply came.
    static bool IsPossuiConexaoGooglePing();
    // Opens one TCP connection (3000 ms time-out). On failure shows the message box
    // "Erro: " CRLF <message> and returns false; never throws.
    static bool doPing(const QString &AIP, int APorta);

    // Build version of an executable (empty: this program's own file) as "a.b.c.d", each part
    // cut to its first two digits; "0.0.0.0" when the file carries no readable version.
    static QString doGetBuildInfo(const QString &AExecutavel);
    // The four 16-bit numbers of the version stamped into an ELF file by the build, if any.
    static std::optional<std::array<quint16, 4>> doLeVersaoArquivo(const QString &AExecutavel);
    // "100" + decimal digits of each number, characters 4 and 5, joined by ".".
    static QString doFormataVersao(const std::array<quint16, 4> &AVersao);
    // The version compiled into this program.
    static std::array<quint16, 4> doVersaoCompilada();
};

// Round trip of one ICMP echo (32-byte payload, TTL 128, 5000 ms time-out) in milliseconds,
// or -1 when no echo reply came. Uses an unprivileged ICMP datagram socket where the system
// allows it, a raw socket otherwise.
int doTempoPing(const QString &AHost);
