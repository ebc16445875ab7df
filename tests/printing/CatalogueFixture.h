#pragma once

#include "TestDatabases.h"
#include "catalogue/ProductCatalogue.h"
#include "common/db/DbConnection.h"

#include <QDir>
#include <QTemporaryDir>

// A product list loaded exactly as the main window loads it: the companion folder of a test
// database made the current folder, then the host's product query. Helpers tick rows as the
// grid would.
class CatalogueFixture {
public:
    CatalogueFixture(DbConnection &connection, const TestDbParams &params) : m_catalogue(connection)
    {
        TestDatabases::writeCompanionFolder(m_folder.path(), params);
        QDir::setCurrent(m_folder.path());
        m_catalogue.doCarregaProdutos(QString(), QString());
    }

    ProductCatalogue &catalogue() { return m_catalogue; }
    ProductList &list() { return *m_catalogue.cdsProdutos(); }

    int rowOf(const QString &code)
    {
        for (int row = 0; row < list().recordCount(); ++row)
            if (list().value(row, ProductList::Codigo).toString() == code)
                return row;
        return -1;
    }

    // Marks the product (SELECIONADO 1 unless told otherwise) with a quantity, and posts.
    void tick(const QString &code, const QVariant &quantity, int mark = 1)
    {
        list().setCurrentRecord(rowOf(code));
        list().setValue(ProductList::Selecionado, mark);
        list().setValue(ProductList::Qtde, quantity);
        list().post();
    }

private:
    QTemporaryDir m_folder;
    ProductCatalogue m_catalogue;
};
