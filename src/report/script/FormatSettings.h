/*
 * Holds the locale rules that ValueFormatter uses to turn numbers, currency and dates into text,
 * with Brazilian Portuguese values as the member defaults.
 */
#pragma once

#include <QString>
#include <QStringList>

namespace report
{

// The locale formats follow, spelled as Delphi's TFormatSettings. Shops use pt-BR; the
// engine never takes these from the machine, so output is the same everywhere.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString currencyString = QStringLiteral("R$");
    int currencyDecimals = 2;
    // Any value other than 0, 1 or 3 is formatted as 2 by ValueFormatter::currency.
    int currencyFormat = 2; // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
    int negCurrFormat = 9;  // 9 "-$ 1"
    QChar dateSeparator = QLatin1Char('/');
    QChar timeSeparator = QLatin1Char(':');
    // These masks use the letters that formatDateTime reads: "mm" is the month, "nn" is minutes,
    // and "mm" right after an hour token also means minutes.
    QString shortDateFormat = QStringLiteral("dd/mm/yyyy");
    // The quoted parts such as ' de ' are copied as literal text by formatDateTime.
    QString longDateFormat = QStringLiteral("dddd, d' de 'mmmm' de 'yyyy");
    QString shortTimeFormat = QStringLiteral("hh:nn");
    QString longTimeFormat = QStringLiteral("hh:nn:ss");
    // Indexed by month - 1 in formatDateTime, so both month lists need exactly twelve entries.
    QStringList shortMonthNames = {QStringLiteral("jan"), QStringLiteral("fev"), QStringLiteral("mar"),
                                   QStringLiteral("abr"), QStringLiteral("mai"), QStringLiteral("jun"),
                                   QStringLiteral("jul"), QStringLiteral("ago"), QStringLiteral("set"),
                                   QStringLiteral("out"), QStringLiteral("nov"), QStringLiteral("dez")};
    QStringList longMonthNames = {
        QStringLiteral("janeiro"), QStringLiteral("fevereiro"), QStringLiteral("março"),
        QStringLiteral("abril"),   QStringLiteral("maio"),      QStringLiteral("junho"),
        QStringLiteral("julho"),   QStringLiteral("agosto"),    QStringLiteral("setembro"),
        QStringLiteral("outubro"), QStringLiteral("novembro"),  QStringLiteral("dezembro")};
    // Sunday first, as Delphi's DayOfWeek.
    QStringList shortDayNames = {QStringLiteral("dom"), QStringLiteral("seg"), QStringLiteral("ter"),
                                 QStringLiteral("qua"), QStringLiteral("qui"), QStringLiteral("sex"),
                                 QStringLiteral("sáb")};
    // formatDateTime indexes both day lists by QDate::dayOfWeek() % 7, which turns Qt's Sunday (7)
    // into 0.
    QStringList longDayNames = {QStringLiteral("domingo"),      QStringLiteral("segunda-feira"),
                                QStringLiteral("terça-feira"),  QStringLiteral("quarta-feira"),
                                QStringLiteral("quinta-feira"), QStringLiteral("sexta-feira"),
                                QStringLiteral("sábado")};

    // A single default instance, built on first use and shared by reference, so callers that want
    // other settings must take a copy.
    static const FormatSettings &brazilian()
    {
        static const FormatSettings settings;
        return settings;
    }
};

} // namespace report
