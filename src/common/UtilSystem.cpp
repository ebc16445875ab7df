/*
 * Stateless helpers for text clean-up, number and colour conversion, copying Qt properties between
 * objects, connectivity checks and build versions. Text helpers work character by character on
 * ASCII ranges or fixed tables. The TCP checks open a short-lived QTcpSocket through connects(),
 * and the ping check goes to IcmpPing. The version helpers read a stamp from an ELF file through
 * ElfVersionStamp and format it with doFormataVersao.
 */
#include "common/UtilSystem.h"

#include "common/BuildVersion.h"
#include "common/ElfVersionStamp.h"
#include "common/HexText.h"
#include "common/IcmpPing.h"
#include "common/SystemSettings.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMessageBox>
#include <QMetaProperty>
#include <QSysInfo>
#include <QTcpSocket>
#include <QUrl>
#include <algorithm>
#include <stdexcept>

namespace
{

// The two tables pair by position: the character at index i of accented is replaced by the one at
// index i of plain, so both must keep the same length and order.
const QString accented = QStringLiteral("àâêôûãõáéíóúçüñýÀÂÊÔÛÃÕÁÉÍÓÚÇÜÑÝ");
const QString plain = QStringLiteral("aaeouaoaeioucunyAAEOUAOAEIOUCUNY");
const QString removedByLimpar = QStringLiteral("-.,:;* /\\_+");

constexpr int pingTimeoutMs = 5000;
constexpr int tcpTimeoutMs = 3000;
constexpr int internetCheckTimeoutMs = 5000;

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// Trims blanks and control characters (codes up to 32) at both ends.
QString trimControl(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first].unicode() <= 32)
        ++first;
    while (last > first && text[last - 1].unicode() <= 32)
        --last;
    return text.mid(first, last - first);
}

QString socketMessage(const QTcpSocket &socket)
{
    switch (socket.error()) {
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("Conexão recusada.");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("Tempo de conexão esgotado.");
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("Host não encontrado.");
    case QAbstractSocket::NetworkError:
        return QStringLiteral("Rede inacessível.");
    default:
        return socket.errorString();
    }
}

// An empty host or a port outside 1..65535 is refused before any connection is tried, so the
// socket keeps its initial state; doPing relies on this to pick its message.
bool connects(QTcpSocket &socket, const QString &host, int port, int timeoutMs)
{
    if (host.isEmpty() || port <= 0 || port > 65535)
        return false;
    socket.connectToHost(host, quint16(port));
    return socket.waitForConnected(timeoutMs);
}

} // namespace

QString TUtilSystem::doRemoveAcento(const QString &aText)
{
    QString result = aText;
    for (QChar &c : result) {
        const qsizetype at = accented.indexOf(c);
        if (at >= 0)
            c = plain[at];
    }
    return result;
}

QString TUtilSystem::doRemoveAcentoAnsi(const QString &pText)
{
    QString result;
    result.reserve(pText.size());
    for (const QChar c : pText) {
        if (c.unicode() < 128) {
            result += c;
            continue;
        }
        // Letters with diacritics fall back to their base letter; everything else has no match.
        const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
        const QChar base = decomposed.isEmpty() ? QChar() : decomposed.front();
        result += base.unicode() > 0 && base.unicode() < 128 && decomposed.size() > 1 ? base : QChar(u'?');
    }
    return result;
}

QString TUtilSystem::doSomenteNumeros(const QString &AValor)
{
    QString result;
    for (const QChar c : AValor)
        if (c >= u'0' && c <= u'9')
            result += c;
    return result;
}

QString TUtilSystem::doSomenteLetras(const QString &AValor)
{
    QString result;
    for (const QChar c : AValor)
        if (isAsciiLetter(c))
            result += c;
    return result;
}

QString TUtilSystem::doLimparString(const QString &ATexto)
{
    QString result = ATexto;
    for (const QChar c : removedByLimpar)
        result.remove(c);
    return result;
}

QString TUtilSystem::doRetirarZeros(const QString &ATexto)
{
    qsizetype zeros = 0;
    while (zeros < ATexto.size() && ATexto[zeros] == u'0')
        ++zeros;
    return ATexto.mid(zeros);
}

int TUtilSystem::doContaCaracter(const QString &ATexto, QChar ACaracter)
{
    return int(ATexto.count(ACaracter, Qt::CaseSensitive));
}

bool TUtilSystem::doSubstringExiste(const QStringList &aArrayMatriz, const QString &aTextoBusca)
{
    // The search text is trimmed of control characters, upper-cased in the current locale and
    // reduced to ASCII letters. An element matches when its trimmed length equals the key's and
    // its whole upper-cased text equals the key, so " abc " finds "abc" but not " abc".
    const QString key = doSomenteLetras(QLocale().toUpper(trimControl(aTextoBusca)));
    return std::any_of(aArrayMatriz.cbegin(), aArrayMatriz.cend(), [&](const QString &element) {
        return trimControl(element).size() == key.size() && QLocale().toUpper(element) == key;
    });
}

bool TUtilSystem::IsValueIn(int AValue, const QList<int> &AValues)
{
    return AValues.contains(AValue);
}

double TUtilSystem::doTruncaValores(double Valor, int Decimais)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Up to 15 significant digits without group separators, as the locale writes them.
    const QString text = locale.toString(Valor, 'g', 15);
    QString copied;
    int counted = 0;
    // Copying stops at the Decimais-th character after a comma. In a comma locale, 3.14159 with 2
    // gives "3,14159", copied up to "3,14" and read back as 3.14. With 0 the copy stops at "3,"
    // and the separator is then dropped.
    for (const QChar c : text) {
        copied += c;
        if (counted > 0 || c == u',')
            ++counted;
        if (counted > Decimais)
            break;
    }
    // A text ending in the separator reads as the whole number before it.
    if (copied.endsWith(locale.decimalPoint()))
        copied.chop(locale.decimalPoint().size());
    bool ok = false;
    const double result = locale.toDouble(copied, &ok);
    if (!ok)
        throw std::runtime_error(
            QStringLiteral("'%1' não é um valor numérico válido").arg(copied).toStdString());
    return result;
}

int TUtilSystem::doHexToTColor(const QString &AColor)
{
    // Example: "FF8000" gives red 255, green 128 and blue 0, so 255 + 128 * 256 = 33023.
    const int red = hexTextValue(AColor.mid(0, 2));
    const int green = hexTextValue(AColor.mid(2, 2));
    const int blue = hexTextValue(AColor.mid(4, 2));
    return red + green * 256 + blue * 65536;
}

void TUtilSystem::doCopyObject(const QObject *Source, QObject *Dest)
{
    if (!Source || !Dest)
        return;
    const QMetaObject *from = Source->metaObject();
    QList<QMetaProperty> properties;
    for (int i = 0; i < from->propertyCount(); ++i)
        if (from->property(i).isReadable())
            properties.append(from->property(i));
    // The sort fixes the order of the writes, case-insensitively by name, and so decides which
    // property the first failure stops at.
    std::sort(properties.begin(), properties.end(), [](const QMetaProperty &a, const QMetaProperty &b) {
        return QString::fromLatin1(a.name()).compare(QString::fromLatin1(b.name()), Qt::CaseInsensitive) < 0;
    });
    const QMetaObject *to = Dest->metaObject();
    for (const QMetaProperty &property : properties) {
        // A name missing from Dest gives index -1, an invalid property, and the copy stops with an
        // exception; properties written before it stay written.
        const QMetaProperty target = to->property(to->indexOfProperty(property.name()));
        if (!target.isValid() || !target.isWritable())
            throw std::runtime_error(QStringLiteral("A propriedade %1 não pode ser gravada")
                                         .arg(QLatin1String(property.name()))
                                         .toStdString());
        QVariant value = property.read(Source);
        // Enumerations and flags travel by their names.
        if (property.isEnumType() && target.isEnumType()) {
            const QByteArray keys = property.isFlagType()
                                        ? property.enumerator().valueToKeys(value.toInt())
                                        : QByteArray(property.enumerator().valueToKey(value.toInt()));
            bool ok = false;
            const int mapped = target.isFlagType() ? target.enumerator().keysToValue(keys.constData(), &ok)
                                                   : target.enumerator().keyToValue(keys.constData(), &ok);
            if (ok)
                value = QVariant(mapped);
        }
        if (!target.write(Dest, value))
            throw std::runtime_error(QStringLiteral("A propriedade %1 não pode ser gravada")
                                         .arg(QLatin1String(property.name()))
                                         .toStdString());
    }
}

QString TUtilSystem::doNomeComputador()
{
    // Keeps the first label of the host name, at most 15 characters: "pc-sala.local" gives
    // "pc-sala".
    return QSysInfo::machineHostName().section(u'.', 0, 0).left(15);
}

QString TUtilSystem::doSelecionaDiretorio()
{
    return QFileDialog::getExistingDirectory(
        nullptr, QStringLiteral("Selecione o diretório onde serão gravados os XMLs:"), QString(),
        QFileDialog::ShowDirsOnly);
}

bool TUtilSystem::IsPossuiConexaoInternet(const QString &AUrl)
{
    // fromUserInput takes a bare host name as an http address, so "example.org" is tried on port
    // 80. Only the connection is tested; nothing is sent.
    const QUrl url = QUrl::fromUserInput(AUrl);
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const int port = url.port(url.scheme() == u"https" ? 443 : 80);
    QTcpSocket socket;
    return connects(socket, url.host(), port, internetCheckTimeoutMs);
}

bool TUtilSystem::IsPossuiConexaoGooglePing()
{
    return doTempoPing(SystemSettings::pingHost()) != -1;
}

bool TUtilSystem::doPing(const QString &AIP, int APorta)
{
    QTcpSocket socket;
    if (connects(socket, AIP, APorta, tcpTimeoutMs)) {
        socket.abort();
        return true;
    }
    // When connects refused the arguments, the socket was never opened. Its error is still the
    // unknown one and it is not valid, which selects the address-or-port message.
    const QString message = socket.error() == QAbstractSocket::UnknownSocketError && !socket.isValid()
                                ? QStringLiteral("Endereço ou porta inválidos.")
                                : socketMessage(socket);
    socket.abort();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Erro"), QStringLiteral("Erro: \r\n") + message,
                    QMessageBox::Ok);
    box.exec();
    return false;
}

std::optional<std::array<quint16, 4>> TUtilSystem::doLeVersaoArquivo(const QString &AExecutavel)
{
    QString file = AExecutavel;
    if (file.isEmpty())
        file = QCoreApplication::instance() ? QCoreApplication::applicationFilePath()
                                            : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    return ElfVersionStamp::read(file);
}

QString TUtilSystem::doFormataVersao(const std::array<quint16, 4> &AVersao)
{
    QStringList parts;
    for (const quint16 n : AVersao)
        parts << (QStringLiteral("100") + QString::number(n)).mid(3, 2);
    return parts.join(u'.');
}

QString TUtilSystem::doGetBuildInfo(const QString &AExecutavel)
{
    const auto version = doLeVersaoArquivo(AExecutavel);
    return version ? doFormataVersao(*version) : QStringLiteral("0.0.0.0");
}

std::array<quint16, 4> TUtilSystem::doVersaoCompilada()
{
    const TagmiraBuildVersion &stamp = tagmira_build_version;
    return {stamp.parts[0], stamp.parts[1], stamp.parts[2], stamp.parts[3]};
}

int doTempoPing(const QString &AHost)
{
    return IcmpPing::roundTrip(AHost, pingTimeoutMs);
}
