// Expressions and formats as layouts use them, in the pt-BR locale: field references in
// both spellings, variables, system variables, Pascal operators, functions, Delphi's
// Format / FormatFloat / FormatDateTime, DisplayFormat, inline formats and HideZeros.
#include "report/engine/EngineContext.h"
#include "report/engine/MemoryDataset.h"
#include "report/script/TextTemplate.h"
#include "report/script/ValueFormatter.h"

#include <QtTest>

using namespace report;

// Data-driven QtTest suite: each `_data` slot builds a table, and its twin slot runs once per row
// with QFETCH. Each row is reported as its own case, with a fresh fixture from init().
class TestExpressions : public QObject
{
    Q_OBJECT
  private slots:
    // Runs before every row, so each case gets a new dataset and context, and values computed in
    // one row cannot carry into the next.
    void init();
    void templates_data();
    void templates();
    void compileErrors_data();
    void compileErrors();
    void formatFloat_data();
    void formatFloat();
    void delphiFormat_data();
    void delphiFormat();
    void formatDateTime_data();
    void formatDateTime();
    void displayFormat_data();
    void displayFormat();

  private:
    // Declared before m_context, so at destruction the context is destroyed first. The context is
    // built from a raw pointer to this dataset.
    std::unique_ptr<MemoryDataset> m_data;
    std::unique_ptr<EngineContext> m_context;
};

void TestExpressions::init()
{
    // The "field case" row shows that lookups of this table and its columns ignore case. VAZIO
    // holds an empty QVariant, so the "null field" row can check that null prints as nothing.
    m_data = std::make_unique<MemoryDataset>(
        "frxDados", QStringList{"CODIGO", "DESCRICAO", "VALOR_VENDA", "QTDE", "GTIN", "DATA", "VAZIO"});
    // Marking VALOR_VENDA as currency is why a bare reference renders as "R$ 1.234,50" in the
    // "money field" row rather than as a plain number.
    m_data->setCurrency("VALOR_VENDA");
    // One row only. CODIGO is text, so its leading zeros must survive. DESCRICAO is padded with
    // spaces for the Trim row. DATA feeds the FormatDateTime row, which prints 07/03/2026 14:05.
    m_data->appendRow({QString("00123"), QString("  Açúcar cristal  "), 1234.5, 3, QString("7891234567895"),
                       QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9)), QVariant()});
    std::vector<ReportDataset *> datasets{m_data.get()};
    // Variable values are expression source. Titulo is a string literal, and Dobro doubles the
    // money field (1234.5 * 2 = 2469, expected without a currency symbol). Ciclo refers to itself;
    // "[Ciclo]" must render 1, so the inner reference must contribute nothing rather than recurse.
    QList<VariableDeclaration> variables{
        {"Titulo", "'Oferta'"}, {"Dobro", "<frxDados.\"VALOR_VENDA\"> * 2"}, {"Ciclo", "<Ciclo> + 1"}};
    m_context = std::make_unique<EngineContext>(datasets, variables);
    // Fixes what Date and Time render (17/12/2026, 08:30:00) whatever the clock says. Page, total
    // pages and line feed Page#, TotalPages# and Line#.
    m_context->setStartTime(QDateTime(QDate(2026, 12, 17), QTime(8, 30, 0)));
    m_context->setPage(2);
    m_context->setTotalPages(5);
    m_context->setLine(4);
}

// Each row pairs a template with its exact output. Text outside brackets is copied as is. Each
// [...] is an expression, optionally followed by "#" and an inline format.
void TestExpressions::templates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // Fields, both spellings; money fields without a format show as currency.
    QTest::newRow("field") << "[frxDados.\"CODIGO\"]"
                           << "00123";
    QTest::newRow("field in angles") << "[<frxDados.\"CODIGO\">]"
                                     << "00123";
    QTest::newRow("field case") << "[FRXDADOS.\"codigo\"]"
                                << "00123";
    QTest::newRow("money field") << "[frxDados.\"VALOR_VENDA\"]"
                                 << "R$ 1.234,50";
    QTest::newRow("literal around") << "Cód: [frxDados.\"CODIGO\"] - ok"
                                    << "Cód: 00123 - ok";
    QTest::newRow("no expression") << "R$"
                                   << "R$";
    // "a [b" must compile without error and print unchanged, so a bracket that never closes stays
    // literal text.
    QTest::newRow("unclosed bracket") << "a [b"
                                      << "a [b";
    QTest::newRow("null field") << "[<frxDados.\"VAZIO\">]x"
                                << "x";
    // Variables and system variables.
    QTest::newRow("variable") << "[Titulo]!"
                              << "Oferta!";
    QTest::newRow("variable angles") << "[<Titulo>]"
                                     << "Oferta";
    QTest::newRow("variable of field") << "[<Dobro>]"
                                       << "2469";
    QTest::newRow("self-referring variable") << "[Ciclo]"
                                             << "1";
    // The trailing # belongs to the system variable's name. The "line" row shows that the plain
    // name LINE works too.
    QTest::newRow("pages") << "Página [Page#] de [TotalPages#]"
                           << "Página 2 de 5";
    QTest::newRow("pages upper") << "[PAGE#]/[TOTALPAGES#]"
                                 << "2/5";
    QTest::newRow("line") << "[Line#]. [LINE]"
                          << "4. 4";
    QTest::newRow("date") << "[Date]"
                          << "17/12/2026";
    QTest::newRow("time") << "[Time]"
                          << "08:30:00";
    // After "#d" comes the mask: "#ddd..." is the mask "dd...".
    QTest::newRow("inline date") << "[Date #ddddd, d 'de' mmmm]"
                                 << "quinta-feira, 17 de dezembro";
    QTest::newRow("inline short date") << "[Date #ddd/mm/yyyy]"
                                       << "17/12/2026";
    // Operators.
    QTest::newRow("arith") << "[1+2*(3+4)]"
                           << "15";
    // "/" gives a real result, 7/2 = 3,5. The "div mod" row checks the integer forms, 7 div 2 = 3
    // and 7 mod 2 = 1.
    QTest::newRow("division") << "[7/2]"
                              << "3,5";
    QTest::newRow("div mod") << "[7 div 2] [7 mod 2]"
                             << "3 1";
    QTest::newRow("concat") << "['R$ ' + frxDados.\"CODIGO\"]"
                            << "R$ 00123";
    QTest::newRow("concat number") << "['Qtd: ' + IntToStr(<frxDados.\"QTDE\">)]"
                                   << "Qtd: 3";
    // After an operand, ">" or "<" is a comparison, not the end of an angle-bracket reference. The
    // next row checks "<" the same way.
    QTest::newRow("compare") << "[IIF(<frxDados.\"QTDE\"> >= 3, 'sim', 'não')]"
                             << "sim";
    QTest::newRow("less than after operand") << "[IIF(<frxDados.\"QTDE\"> < 3, 'a', 'b')]"
                                             << "b";
    QTest::newRow("not equal") << "[IIF(<frxDados.\"CODIGO\"> <> '00123', 'x', 'y')]"
                               << "y";
    QTest::newRow("and or not") << "[IIF((1 = 1) and not (2 = 3) or False, 'T', 'F')]"
                                << "T";
    // Unary minus binds tighter than +: -3 + 1 = -2, not -(3 + 1) = -4.
    QTest::newRow("unary minus") << "[-<frxDados.\"QTDE\"> + 1]"
                                 << "-2";
    // A doubled quote inside a string is one quote, and #65 is a character by its code.
    QTest::newRow("string quote") << "['it''s ' + #65]"
                                  << "it's A";
    // A "]" inside a quoted string does not end the expression.
    QTest::newRow("bracket in string") << "['[x]']"
                                       << "[x]";
    // Functions.
    QTest::newRow("FormatFloat") << "[FormatFloat(',0.00', <frxDados.\"VALOR_VENDA\">)]"
                                 << "1.234,50";
    QTest::newRow("FormatDateTime") << "[FormatDateTime('dd/mm/yyyy hh:nn', <frxDados.\"DATA\">)]"
                                    << "07/03/2026 14:05";
    QTest::newRow("Copy Pos Length") << "[Copy('abcdef', 2, 3)][Pos('cd', 'abcdef')][Length('abc')]"
                                     << "bcd33";
    QTest::newRow("Trim Upper Lower") << "[UpperCase(Trim(<frxDados.\"DESCRICAO\">))]|[LowerCase('ÀB')]"
                                      << "AÇÚCAR CRISTAL|àb";
    QTest::newRow("FloatToStr StrToFloat") << "[FloatToStr(StrToFloat('2,5') * 2)]"
                                           << "5";
    // Halves go to the even neighbour, 2.5 → 2 and 3.5 → 4. The next row shows IntToStr(7.6)
    // rounding to 8 rather than truncating.
    QTest::newRow("Round banker") << "[Round(2.5)] [Round(3.5)] [Round(-1.4)]"
                                  << "2 4 -1";
    QTest::newRow("IntToStr of float") << "[IntToStr(7.6)]"
                                       << "8";
    QTest::newRow("StringReplace") << "[StringReplace('a-b-c', '-', '/', [rfReplaceAll])]"
                                   << "a/b/c";
    QTest::newRow("Format") << "[Format('%s: %2.2n', ['Total', 1234.5])]"
                            << "Total: 1.234,50";
    QTest::newRow("EncodeDate") << "[FormatDateTime('dd/mm/yyyy', EncodeDate(2026, 2, 28))]"
                                << "28/02/2026";
    // Only the chosen branch is evaluated, so the 1 div 0 in the other branch never raises a
    // division error.
    QTest::newRow("nested IIF lazily") << "[IIF(1 = 1, 'ok', 1 div 0)]"
                                       << "ok";
    // In C++ source, "\\" is a single backslash before the hyphen in the mask. The eight digits
    // fill the groups around it: 01310100 → 01310-100.
    QTest::newRow("FormatMaskText") << "[FormatMaskText('00000\\-000;0;_', '01310100')]"
                                    << "01310-100";
    // Inline formats (comma or point as the precision mark) and a literal after them.
    QTest::newRow("inline money") << "[<frxDados.\"VALOR_VENDA\"> #n%2,2m]"
                                  << "R$ 1.234,50";
    QTest::newRow("inline n") << "[<frxDados.\"VALOR_VENDA\"> #n%2.2n] un"
                              << "1.234,50 un";
    QTest::newRow("inline mask") << "[<frxDados.\"QTDE\"> #n#000]"
                                 << "003";
}

// Names are resolved at compile time against the context, and any compile errors fail the row with
// their text joined. The row then renders with a default ValueFormatter and compares the whole
// string.
void TestExpressions::templates()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const TextTemplate t = TextTemplate::compile(text, *m_context);
    QVERIFY2(t.errors().isEmpty(), qPrintable(t.errors().join('\n')));
    QCOMPARE(t.render(*m_context, ValueFormatter()), expected);
}

// Each reason is a substring expected in the single error message. SUM outside a band is rejected
// at compile time, not at render.
void TestExpressions::compileErrors_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("reason");
    QTest::newRow("unknown name") << "[Foo]"
                                  << "desconhecido";
    QTest::newRow("unknown variable") << "[<Foo>]"
                                      << "desconhecida";
    QTest::newRow("missing paren") << "[IIF(1=1, 'a', 'b']"
                                   << "\")\"";
    QTest::newRow("wrong arity") << "[Copy()]"
                                 << "argumentos";
    QTest::newRow("incomplete") << "[1 +]"
                                << "incompleta";
    QTest::newRow("aggregate without band") << "[SUM(<frxDados.\"QTDE\">)]"
                                            << "banda";
}

// Each bad template must yield exactly one error. Rendering it must give an empty string, not
// partial output.
void TestExpressions::compileErrors()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    const TextTemplate t = TextTemplate::compile(text, *m_context);
    QCOMPARE(t.errors().size(), 1);
    QVERIFY2(t.errors()[0].contains(reason), qPrintable(t.errors()[0]));
    QCOMPARE(t.render(*m_context, ValueFormatter()), QString()); // nothing printed, no crash
}

// Masks use "," for grouping and "." for the decimal point, while the output uses "." and ",":
// 1234.5 with ",0.00" → 1.234,50.
void TestExpressions::formatFloat_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow(",0.00") << ",0.00" << 1234.5 << "1.234,50";
    QTest::newRow("#,##0.00") << "#,##0.00" << 1234567.891 << "1.234.567,89";
    QTest::newRow("#,##0.00 small") << "#,##0.00" << 0.5 << "0,50";
    QTest::newRow("negative") << "#,##0.00" << -1234.5 << "-1.234,50";
    // -0.001 rounds to zero, and the minus sign is dropped with it.
    QTest::newRow("negative rounds to zero") << "0.00" << -0.001 << "0,00";
    QTest::newRow("#000") << "#000" << 7.0 << "007";
    // "0" places always print and "#" places print only when needed. So 1.23456 → 1,2346 and 1.5 →
    // 1,50. A lone "#" on zero prints nothing, and "#.##" of 0.5 prints ",5".
    QTest::newRow("0.00##") << "0.00##" << 1.23456 << "1,2346";
    QTest::newRow("0.00## short") << "0.00##" << 1.5 << "1,50";
    QTest::newRow("# of zero") << "#" << 0.0 << "";
    QTest::newRow("#.## fraction") << "#.##" << 0.5 << ",5";
    QTest::newRow("prefix literal") << "R$ ###,###,##0.00" << 1234.5 << "R$ 1.234,50";
    QTest::newRow("quoted literal") << "0.0 \"kg\"" << 2.25 << "2,3 kg";
    // Sections split by ";" cover positive, negative and zero. The negative section supplies its
    // own sign, so -3 prints (3,00) with no minus.
    QTest::newRow("sections negative") << "0.00;(0.00)" << -3.0 << "(3,00)";
    QTest::newRow("sections zero") << "0.00;-0.00;\"zero\"" << 0.0 << "zero";
    QTest::newRow("interleaved") << "00000-000" << 1310100.0 << "01310-100";
    // The mask rounds 2.5 up to 3, unlike Round(2.5) = 2 in the templates table.
    QTest::newRow("rounding") << "0" << 2.5 << "3";
    // With an empty mask there is no grouping and no fixed places: 1234,5.
    QTest::newRow("empty mask") << "" << 1234.5 << "1234,5";
}

void TestExpressions::formatFloat()
{
    QFETCH(QString, mask);
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(ValueFormatter().formatFloat(mask, value), expected);
}

// Each spec formats one argument. %m adds the currency symbol and grouping, %n grouping only, %f
// neither. Negative money puts the minus before the symbol.
void TestExpressions::delphiFormat_data()
{
    QTest::addColumn<QString>("spec");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("%2.2m") << "%2.2m" << QVariant(1234.56) << "R$ 1.234,56";
    QTest::newRow("%2.2m negative") << "%2.2m" << QVariant(-5.0) << "-R$ 5,00";
    QTest::newRow("%m default") << "%m" << QVariant(0.5) << "R$ 0,50";
    QTest::newRow("%2.2n") << "%2.2n" << QVariant(1234567.5) << "1.234.567,50";
    QTest::newRow("%2.2f") << "%2.2f" << QVariant(1234.5) << "1234,50";
    QTest::newRow("%2,2n comma") << "%2,2n" << QVariant(12.345) << "12,35";
    QTest::newRow("%g") << "%g" << QVariant(1234.5) << "1234,5";
    QTest::newRow("%d") << "%d" << QVariant(42) << "42";
    QTest::newRow("%5d width") << "%5d" << QVariant(42) << "   42";
    // %5d pads with spaces to width 5, while a precision such as %.3d pads with zeros to 3 digits.
    QTest::newRow("%.3d") << "%.3d" << QVariant(7) << "007";
    QTest::newRow("%s") << "Nome: %s" << QVariant("Ana") << "Nome: Ana";
    QTest::newRow("%%") << "%d%%" << QVariant(5) << "5%";
    // A text argument "1234,5" is read with a comma decimal before formatting.
    QTest::newRow("text value") << "%2.2n" << QVariant("1234,5") << "1.234,50";
}

void TestExpressions::delphiFormat()
{
    QFETCH(QString, spec);
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(ValueFormatter().format(spec, value), expected);
}

// Every row formats the fixed moment 7 March 2026 14:05:09 built in formatDateTime().
void TestExpressions::formatDateTime_data()
{
    QTest::addColumn<QString>("mask");
    QTest::addColumn<QString>("expected");
    QTest::newRow("dd/mm/yyyy") << "dd/mm/yyyy"
                                << "07/03/2026";
    QTest::newRow("d/m/yy") << "d/m/yy"
                            << "7/3/26";
    QTest::newRow("hh:nn:ss") << "hh:nn:ss"
                              << "14:05:09";
    // Right after an hour, "mm" means minutes, while in dd/mm/yyyy it means month.
    QTest::newRow("hh:mm is minutes") << "hh:mm"
                                      << "14:05";
    // Names come out in Portuguese; that date falls on a Saturday.
    QTest::newRow("names") << "ddd dddd mmm mmmm"
                           << "sáb sábado mar março";
    QTest::newRow("quoted") << "yyyy 'às' h'h'"
                            << "2026 às 14h";
    QTest::newRow("ddddd") << "ddddd"
                           << "07/03/2026";
    QTest::newRow("c") << "c"
                       << "07/03/2026 14:05:09";
    // am/pm switches to a 12-hour clock: 14:05 → 2:05 pm.
    QTest::newRow("am/pm") << "h:nn am/pm"
                           << "2:05 pm";
    QTest::newRow("YYYY upper") << "YYYY"
                                << "2026";
}

void TestExpressions::formatDateTime()
{
    QFETCH(QString, mask);
    QFETCH(QString, expected);
    QCOMPARE(ValueFormatter().formatDateTime(mask, QDateTime(QDate(2026, 3, 7), QTime(14, 5, 9))), expected);
}

// Kinds are stored in an int column and cast back to DisplayFormat::Kind in displayFormat().
void TestExpressions::displayFormat_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("formatStr");
    QTest::addColumn<bool>("hideZeros");
    QTest::addColumn<QString>("expected");
    const int numeric = int(DisplayFormat::Kind::Numeric), date = int(DisplayFormat::Kind::DateTime),
              text = int(DisplayFormat::Kind::Text), boolean = int(DisplayFormat::Kind::Boolean);
    QTest::newRow("numeric %") << QVariant(9.9) << numeric << "%2.2n" << false << "9,90";
    QTest::newRow("numeric mask") << QVariant(1234.5) << numeric << "#,##0.00" << false << "1.234,50";
    // Numeric text with a point decimal is accepted, and text that is not a number comes back
    // unchanged.
    QTest::newRow("numeric from CSV text") << QVariant("12.5") << numeric << "%2.2m" << false << "R$ 12,50";
    QTest::newRow("non-numeric text untouched") << QVariant("abc") << numeric << "%2.2n" << false << "abc";
    // HideZeros blanks an exact zero, for Text kind too, while 0.01 still prints.
    QTest::newRow("hide zeros") << QVariant(0.0) << numeric << "%2.2n" << true << "";
    QTest::newRow("hide zeros kept") << QVariant(0.01) << numeric << "%2.2n" << true << "0,01";
    QTest::newRow("hide zeros text kind") << QVariant(0) << text << "" << true << "";
    QTest::newRow("zero shown") << QVariant(0) << text << "" << false << "0";
    QTest::newRow("date") << QVariant(QDate(2026, 1, 2)) << date << "dd/mm/yy" << false << "02/01/26";
    // With an empty format, a date falls back to dd/mm/yyyy.
    QTest::newRow("date default") << QVariant(QDate(2026, 1, 2)) << date << "" << false << "02/01/2026";
    // The format lists the false text and then the true text, so true → Sim.
    QTest::newRow("boolean") << QVariant(true) << boolean << "Não,Sim" << false << "Sim";
    // In double arithmetic 0.1 + 0.2 is slightly above 0.3, yet the default text shows 0,3.
    QTest::newRow("float default") << QVariant(0.1 + 0.2) << text << "" << false << "0,3";
}

// Only kind and formatStr are set; every other DisplayFormat field keeps its default.
void TestExpressions::displayFormat()
{
    QFETCH(QVariant, value);
    QFETCH(int, kind);
    QFETCH(QString, formatStr);
    QFETCH(bool, hideZeros);
    QFETCH(QString, expected);
    DisplayFormat f;
    f.kind = DisplayFormat::Kind(kind);
    f.formatStr = formatStr;
    QCOMPARE(ValueFormatter().display(value, f, hideZeros), expected);
}

// Runs the suite on a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestExpressions)
#include "tst_expressions.moc"
