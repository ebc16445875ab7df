#pragma once

#include "report/document/MemoView.h"
#include "report/script/FormatSettings.h"

#include <QDateTime>
#include <QVariant>

namespace report
{

// Text of values as Delphi's Format, FormatFloat, FormatDateTime and FloatToStr give it,
// in an explicit locale (pt-BR by default).
class ValueFormatter
{
  public:
    explicit ValueFormatter(const FormatSettings &settings = FormatSettings::brazilian()) : m_fs(settings) {}

    QString formatFloat(const QString &mask, double value) const;
    QString formatDateTime(const QString &mask, const QDateTime &value) const;
    // A Format() string with one argument: "%2.2m", "%d", "Total: %.2n" ("%2,2n" accepted).
    QString format(const QString &spec, const QVariant &value) const;
    QString floatToStr(double value) const;
    QString currency(double value, int decimals = -1) const;

    // Default text of a value (no format): numbers by FloatToStr, dates as dd/mm/yyyy
    // [hh:nn:ss], booleans True/False; `currency` for money fields ("R$ 1.234,56").
    QString toText(const QVariant &value, bool currency = false) const;
    // A memo's DisplayFormat applied to one value; `hideZeros` prints numeric 0 as "".
    QString display(const QVariant &value, const DisplayFormat &format, bool hideZeros = false,
                    bool currency = false) const;

    static bool toNumber(const QVariant &value, double *out);
    static bool toDateTime(const QVariant &value, QDateTime *out);

  private:
    QString fixed(double value, int decimals, bool thousands) const;
    FormatSettings m_fs;
};

} // namespace report
