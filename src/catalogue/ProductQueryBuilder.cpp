/*
 * Builds the SQL text and the bound values of each host's product query as a ProductQuery. Each
 * builder writes its fixed SELECT and FROM lines padded to set widths, then a "WHERE 1=1" line so
 * that every optional filter can begin with AND, then any filters and an ORDER BY line. Markers
 * and values are appended in the same order, since each "?" is matched to its value by position.
 * The Firebird builders wrap each marker in a cast sized for its value and take their column
 * expressions from HostTextColumns select() and compare(); doPreparaSQLZimra uses bare markers and
 * plain column names.
 */
#include "catalogue/ProductQueryBuilder.h"

namespace
{

// Firebird gives a bare "?" the type of the column it meets, so a value longer than the column
// fails with a string truncation; each marker is cast to a type wide enough for the value.
// The longest VARCHAR Firebird accepts in UTF-8 is 8191 characters; longer texts go as blobs.
QString firebirdMarker(int length)
{
    // Beyond 8191 characters no VARCHAR fits, so the value goes as a text blob; firebirdMarker(10)
    // gives "CAST(? AS VARCHAR(10) CHARACTER SET UTF8)".
    if (length > 8191)
        return QStringLiteral("CAST(? AS BLOB SUB_TYPE TEXT CHARACTER SET UTF8)");
    return QStringLiteral("CAST(? AS VARCHAR(%1) CHARACTER SET UTF8)").arg(length);
}

QString wideFirebirdMarker(const QString &value)
{
    // Never narrower than 8191: a 20-character pattern gets VARCHAR(8191), and a 9000-character
    // one gets a blob. So the marker stays the same for every search up to that length.
    return firebirdMarker(value.size() > 8191 ? int(value.size()) : 8191);
}

// The fixed lines keep the length the companion systems' own queries pad them to.
QString padded(const QString &line, int length)
{
    // leftJustified only pads with spaces and does not cut a longer line, so "1 AS QTDE" at length
    // 9 stays as it is.
    return line.leftJustified(length, QLatin1Char(' '));
}

// The three lines of the search filter and their values.
void appendSearch(ProductQuery &query, const QString &search, const QString &codeColumn,
                  const QString &descriptionColumn, const QString &gtinColumn, bool firebird)
{
    const QString pattern = ProductQueryBuilder::descriptionPattern(search);
    // The code and GTIN casts of 10 and 13 match codePart and gtinPart, which cut the search text
    // to those lengths, so the bound value always fits its cast.
    query.lines << QStringLiteral(" AND (%1 = %2")
                       .arg(codeColumn, firebird ? firebirdMarker(10) : QStringLiteral("?"))
                << QStringLiteral("      OR %1 LIKE %2")
                       .arg(descriptionColumn, firebird ? wideFirebirdMarker(pattern) : QStringLiteral("?"))
                << QStringLiteral("      OR %1 = %2)")
                       .arg(gtinColumn, firebird ? firebirdMarker(13) : QStringLiteral("?"));
    // Pushed in the order the markers above appear: code, then pattern, then GTIN.
    query.values << ProductQueryBuilder::codePart(search) << pattern << ProductQueryBuilder::gtinPart(search);
}

// The first line of both Firebird queries and the text columns of the second one.
QString firebirdFirstLine(const HostTextColumns &c, int length)
{
    // Shared by doPreparaSQLQuentix (width 93) and doPreparaSQLBexor (width 90); only the padding
    // differs.
    return padded(QStringLiteral("SELECT %1 AS CODIGO, %2 AS GTIN, %3 AS DESCRICAO, %4 AS UND,")
                      .arg(c.select(QStringLiteral("P.COD_PROD")), c.select(QStringLiteral("P.EAN13")),
                           c.select(QStringLiteral("DESC_PROD")), c.select(QStringLiteral("P.UND_VENDA"))),
                  length);
}

void appendFirebirdSearch(ProductQuery &query, const QString &search, const HostTextColumns &c)
{
    // Only an empty text skips the filter; a text of blanks still adds the three conditions and
    // their values.
    if (!search.isEmpty())
        appendSearch(query, search, c.compare(QStringLiteral("P.COD_PROD")),
                     c.compare(QStringLiteral("DESC_PROD")), c.compare(QStringLiteral("P.EAN13")), true);
}

} // namespace

ProductQuery ProductQueryBuilder::doPreparaSQLZimra(const QString &APesquisa)
{
    ProductQuery query;
    // The only builder that has no HostTextColumns: its columns are plain names and its markers
    // are bare "?".
    query.lines
        << padded(QStringLiteral(
                      "SELECT mat_004 AS CODIGO, gtin AS GTIN, mat_003 AS DESCRICAO, uni_003 AS UND,"),
                  78)
        << padded(QStringLiteral("c.cat_002 AS CATEGORIA, mat_008 AS VALOR_VENDA, 0 AS VALOR_ATACADO,"), 78)
        << padded(QStringLiteral("0 AS SELECIONADO, 1 AS QTDE, 0 AS VALOR_PROMOCAO"), 78)
        << padded(QStringLiteral("FROM materiais m"), 78)
        << padded(QStringLiteral("INNER JOIN categoria  c ON m.cat_001 = c.cat_001"), 78)
        << padded(QStringLiteral("INNER JOIN unidades u ON u.uni_001 = m.uni_001"), 78)
        << QStringLiteral("WHERE 1=1");
    // Passing false keeps bare "?" markers, so no cast is wrapped around the values.
    if (!APesquisa.isEmpty())
        appendSearch(query, APesquisa, QStringLiteral("mat_004"), QStringLiteral("mat_003"),
                     QStringLiteral("gtin"), false);
    query.lines << QStringLiteral("ORDER BY mat_003");
    return query;
}

ProductQuery ProductQueryBuilder::doPreparaSQLQuentix(const QString &APesquisa,
                                                      const HostTextColumns &AColunas)
{
    const auto &c = AColunas;
    ProductQuery query;
    // Each line has its own padded width, 93 for the select lines but 63 and 47 for the joins.
    query.lines
        << firebirdFirstLine(c, 93)
        << padded(QStringLiteral(
                      "%1 AS CATEGORIA, E.VAL_VENDA AS VALOR_VENDA, 0 AS VALOR_ATACADO, 0 AS SELECIONADO,")
                      .arg(c.select(QStringLiteral("G.DESC_GRUPO"))),
                  93)
        << padded(QStringLiteral("0 AS VALOR_PROMOCAO, 1 AS QTDE"), 93)
        << padded(QStringLiteral("FROM PRODUTO P INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO"), 63)
        << padded(QStringLiteral("INNER JOIN ESTOQUE E ON E.COD_PROD = P.COD_PROD"), 47)
        << QStringLiteral("WHERE 1=1");
    appendFirebirdSearch(query, APesquisa, c);
    query.lines << QStringLiteral("ORDER BY DESC_PROD");
    return query;
}

ProductQuery ProductQueryBuilder::doPreparaSQLBexor(const QString &APesquisa, const QString &ANFePedido,
                                                    const HostTextColumns &AColunas)
{
    const auto &c = AColunas;
    // A document number changes three parts that must stay together: QTDE read from ME, the join
    // that brings in ME, and the filter on ME.
    const bool byDocument = !ANFePedido.isEmpty();
    ProductQuery query;
    query.lines << firebirdFirstLine(c, 90)
                << padded(
                       QStringLiteral(
                           "%1 AS CATEGORIA, E.VAL_VENDA AS VALOR_VENDA, E.VALOR_ATACADO, 0 AS SELECIONADO,")
                           .arg(c.select(QStringLiteral("G.DESC_GRUPO"))),
                       90)
                << padded(QStringLiteral("PROMOCAO_VALOR AS VALOR_PROMOCAO,"), 90)
                << (byDocument ? padded(QStringLiteral("ME.QTDE AS QTDE"), 15)
                               : padded(QStringLiteral("1 AS QTDE"), 9))
                << padded(QStringLiteral("FROM PRODUTO P INNER JOIN GRUPO G ON P.COD_GRUPO = G.COD_GRUPO"),
                          63)
                << padded(QStringLiteral("INNER JOIN ESTOQUE E ON E.COD_PROD = P.COD_PROD"), 47);
    // Without this join the ME.QTDE column chosen above would refer to a table missing from the
    // query.
    if (byDocument)
        query.lines << padded(QStringLiteral("INNER JOIN MOVIMENTO_ESTOQUE ME ON ME.COD_PROD = P.COD_PROD"),
                              59);
    query.lines << QStringLiteral("WHERE 1=1");
    appendFirebirdSearch(query, APesquisa, c);
    if (byDocument) {
        // Comes after the search filter, so the document value is bound after the three search
        // values. The 'ENTRADA' literal is part of the SQL text and is not bound.
        query.lines << QStringLiteral(" AND %1 = 'ENTRADA' AND %2 = %3")
                           .arg(c.compare(QStringLiteral("ME.TIPO_MOVIMENTACAO")),
                                c.compare(QStringLiteral("ME.N_DOCUMENTO")), wideFirebirdMarker(ANFePedido));
        query.values << ANFePedido;
    }
    query.lines << QStringLiteral("ORDER BY DESC_PROD");
    return query;
}
