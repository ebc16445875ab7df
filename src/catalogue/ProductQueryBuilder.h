#pragma once

#include "catalogue/HostTextColumns.h"
#include "catalogue/ProductQuery.h"

// The product query of each companion system. Every host yields rows of the same shape (CODIGO,
// GTIN, DESCRICAO, UND, CATEGORIA, VALOR_VENDA, VALOR_ATACADO, SELECIONADO, QTDE, VALOR_PROMOCAO)
// ordered by description.
//
// Search rules: an empty text adds no filter (a text of blanks is a filter). A text matches a
// product whose code equals its first 10 characters, whose description contains the whole text
// (% and _ typed by the user act as wildcards) or whose GTIN equals its first 13 characters.
// Bexor's invoice or order number, when given, lists the stock entries under that document with
// their quantities. The texts are bound values of the query, never part of its SQL.
class ProductQueryBuilder
{
  public:
    static ProductQuery doPreparaSQLZimra(const QString &APesquisa);
    static ProductQuery doPreparaSQLQuentix(const QString &APesquisa, const HostTextColumns &AColunas = {});
    static ProductQuery doPreparaSQLBexor(const QString &APesquisa, const QString &ANFePedido,
                                          const HostTextColumns &AColunas = {});

    // The parts of the search text each filter compares with.
    static QString codePart(const QString &APesquisa) { return APesquisa.left(10); }
    static QString gtinPart(const QString &APesquisa) { return APesquisa.left(13); }
    static QString descriptionPattern(const QString &APesquisa)
    {
        return QLatin1Char('%') + APesquisa + QLatin1Char('%');
    }
};
