// Adds the demo label layouts to a Bexor-like database file opened in this process:
//   tagmira-demo-layouts DEMO.FDB
#include "DemoLayouts.h"

#include "common/db/DbConnection.h"
#include "labels/LabelStore.h"

#include <QCoreApplication>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (app.arguments().size() != 2) {
        std::fprintf(stderr, "usage: %s DEMO.FDB\n", argv[0]);
        return 2;
    }
    try {
        DbConnection connection;
        connection.setDriver(DbConnection::Driver::Firebird);
        connection.setHostName(QString());  // the file, opened in this process
        connection.setDatabase(app.arguments().at(1));
        connection.setUserName(QStringLiteral("SYSDBA"));
        LabelStore labels(connection);
        labels.doCarregaEtiquetas();
        for (const DemoLayout &demo : DemoLayouts::all()) {
            labels.append();
            labels.setValue(QStringLiteral("ID"), labels.doProximoId());  // Bexor: the program gives the key
            labels.setValue(QStringLiteral("TITULO"), demo.title);
            labels.setValue(QStringLiteral("DESCRICAO"), demo.description);
            if (!demo.layout.isEmpty())
                labels.setValue(QStringLiteral("layout"), demo.layout);
            labels.post();
        }
        std::printf("%s: %d label layouts\n", qPrintable(app.arguments().at(1)), labels.recordCount());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
