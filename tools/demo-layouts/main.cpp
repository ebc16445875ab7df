// Adds the demo label layouts to a Bexor-like database file opened in this process, or writes
// them as layout files into a folder:
//   tagmira-demo-layouts DEMO.FDB
//   tagmira-demo-layouts --files DIR
#include "DemoLayouts.h"

#include "common/db/DbConnection.h"
#include "labels/LabelStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdio>
#include <exception>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // File mode needs exactly the "--files" flag and a folder, and is checked before the
    // two-argument database form.
    if (args.size() == 3 && args.at(1) == QLatin1String("--files")) {
        QDir dir(args.at(2));
        // Creates the folder and any missing parents. Its result is not checked, so failures only
        // show up when the file is opened.
        dir.mkpath(QStringLiteral("."));
        for (const DemoLayout &demo : DemoLayouts::all()) {
            // The record without a design gets no file, so this writes three files.
            if (demo.layout.isEmpty())
                continue;
            QFile file(dir.filePath(demo.title + QStringLiteral(".fr3")));
            // Counts a short write as a failure, so stopping here may leave earlier files already
            // written.
            if (!file.open(QIODevice::WriteOnly) || file.write(demo.layout) != demo.layout.size()) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
                return 1;
            }
        }
        return 0;
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: %s DEMO.FDB | --files DIR\n", argv[0]);
        return 2;
    }
    try {
        // Any exception from connecting, loading or posting ends the run with exit code 1 after
        // printing its message.
        DbConnection connection;
        connection.setDriver(DbConnection::Driver::Firebird);
        connection.setHostName(QString());  // the file, opened in this process
        connection.setDatabase(app.arguments().at(1));
        connection.setUserName(QStringLiteral("SYSDBA"));
        LabelStore labels(connection);
        // The existing labels are loaded first. Each run then appends four more records without
        // checking for titles already present.
        labels.doCarregaEtiquetas();
        for (const DemoLayout &demo : DemoLayouts::all()) {
            labels.append();
            labels.setValue(QStringLiteral("ID"), labels.doProximoId());  // Bexor: the program gives the key
            labels.setValue(QStringLiteral("TITULO"), demo.title);
            labels.setValue(QStringLiteral("DESCRICAO"), demo.description);
            // The layout field is set only for designed labels, so the empty record leaves it
            // unset.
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
