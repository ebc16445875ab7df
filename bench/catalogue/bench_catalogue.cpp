// Times one keystroke reload of the product area (query, product list, grid) on a catalogue of
// 100,000 products, against the database's own client fetching the same query in the same run,
// and the start of the product area on 10,000 products.
//   bench_catalogue [--products N] [--runs N] [--only firebird|postgres|startup]
//                                                  (needs TEST_FB_* and TEST_PG_* of services.sh)
//   bench_catalogue --startup DIR                  (child mode: start, load, show, exit)
#include "FixtureDatabase.h"
#include "SampleCatalogue.h"
#include "TestDatabases.h"
#include "catalogue/ConexaoSetup.h"
#include "catalogue/ProductArea.h"
#include "catalogue/ProductCatalogue.h"
#include "catalogue/ProductGrid.h"
#include "catalogue/ProductQueryBuilder.h"
#include "catalogue/SearchEdit.h"
#include "common/db/DbConnection.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace
{

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0 : values.at(values.size() / 2);
}

// Wall time of a client run, in milliseconds; the output goes nowhere.
double timeClient(const QString &program, const QStringList &arguments, const QByteArray &input,
                  const QProcessEnvironment &env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(-1);
    const double elapsed = timer.nsecsElapsed() / 1e6;
    if (process.exitCode() != 0)
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
    return elapsed;
}

struct Peer {
    QString program;
    QStringList arguments;
    QStringList fastestArguments; // psql: unaligned, no header (its cheapest output)
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    QByteArray query;    // script that runs the product query
    QByteArray baseline; // script that only connects and runs a trivial query
};

Peer peerFor(const TestDbParams &params, const QString &sql)
{
    Peer peer;
    if (isFirebirdHost(params.host)) {
        peer.program = QStringLiteral("isql-fb");
        peer.arguments = {QStringLiteral("-q"), params.hostName + '/' + params.port + ':' + params.database};
        peer.env.insert(QStringLiteral("ISC_USER"), params.user);
        peer.env.insert(QStringLiteral("ISC_PASSWORD"), params.password);
        peer.query = ("SET HEADING OFF;\n" + sql + ";\n").toUtf8();
        peer.baseline = "SET HEADING OFF;\nSELECT 1 FROM RDB$DATABASE;\n";
    } else {
        peer.program = QStringLiteral("psql");
        peer.arguments = {QStringLiteral("-X"), QStringLiteral("-q"), QStringLiteral("-h"), params.hostName,
                          QStringLiteral("-p"), params.port,          QStringLiteral("-U"), params.user,
                          QStringLiteral("-d"), params.database};
        peer.fastestArguments = peer.arguments + QStringList{QStringLiteral("-A"), QStringLiteral("-t")};
        peer.env.insert(QStringLiteral("PGPASSWORD"), params.password);
        peer.query = (sql + ";\n").toUtf8();
        peer.baseline = "SELECT 1;\n";
    }
    return peer;
}

TestDbParams postgresOnServer(const QList<SampleProduct> &products)
{
    const TestDbParams params =
        TestDatabases::createOnServer(FixtureHost::Zimra, TestDatabases::Content::Empty);
    DbConnection filler;
    params.applyTo(filler);
    FixtureDatabase::fill(filler, FixtureHost::Zimra, products);
    return params;
}

// Writing 100,000 rows through the server costs minutes; the file is filled in this process and
// then handed to the server, which runs as its own user.
TestDbParams firebirdOnServer(const QList<SampleProduct> &products)
{
    const QString file =
        QDir(qEnvironmentVariable("TEST_FB_DIR"))
            .filePath(QStringLiteral("bench-%1.fdb").arg(QCoreApplication::applicationPid()));
    TestDbParams params = TestDatabases::createEmbedded(file, FixtureHost::Bexor, products);
    if (const passwd *firebird = getpwnam("firebird"))
        if (chown(file.toLocal8Bit().constData(), firebird->pw_uid, firebird->pw_gid) != 0)
            std::perror("chown");
    params.hostName = qEnvironmentVariable("TEST_FB_HOST");
    params.port = qEnvironmentVariable("TEST_FB_PORT", QStringLiteral("3050"));
    params.user = qEnvironmentVariable("TEST_FB_USER", QStringLiteral("SYSDBA"));
    params.password = qEnvironmentVariable("TEST_FB_PASSWORD");
    return params;
}

void benchHost(FixtureHost host, const QList<SampleProduct> &products, int runs)
{
    const QString name = isFirebirdHost(host) ? QStringLiteral("firebird") : QStringLiteral("postgres");
    const QString reason = TestDatabases::unavailableReason(host);
    if (!reason.isEmpty()) {
        std::printf("# %s skipped: %s\n", qPrintable(name), qPrintable(reason));
        return;
    }
    QElapsedTimer fillTimer;
    fillTimer.start();
    const TestDbParams params =
        isFirebirdHost(host) ? firebirdOnServer(products) : postgresOnServer(products);
    std::printf("# %s: %lld products written in %.1f s\n", qPrintable(name),
                static_cast<long long>(products.size()), fillTimer.elapsed() / 1000.0);

    QTemporaryDir folder;
    TestDatabases::writeCompanionFolder(folder.path(), params);
    QDir::setCurrent(folder.path());
    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao);
    ProductArea area(conexao);
    area.resize(1200, 700);
    area.show();
    QApplication::processEvents();

    // The keystroke that empties the search box lists the whole catalogue.
    auto reload = [&] {
        QElapsedTimer timer;
        timer.start();
        area.doCarregaProdutos();
        area.cxGrid1->viewport()->repaint();
        return timer.nsecsElapsed() / 1e6;
    };
    reload(); // warm the server's cache and the client library, for both sides
    const Peer peer = peerFor(params, area.catalogue()->lastQuery().text());
    timeClient(peer.program, peer.arguments, peer.query, peer.env);
    // Interleaved, so that both sides meet the same load of the machine.
    QList<double> ours;
    QList<double> full;
    QList<double> fastest;
    QList<double> baseline;
    for (int i = 0; i < runs; ++i) {
        ours << reload();
        full << timeClient(peer.program, peer.arguments, peer.query, peer.env);
        if (!peer.fastestArguments.isEmpty())
            fastest << timeClient(peer.program, peer.fastestArguments, peer.query, peer.env);
        baseline << timeClient(peer.program, peer.arguments, peer.baseline, peer.env);
    }
    const int rows = area.cdsProdutos()->rowCount();
    // The client's start and connection are taken off, so both sides time the query alone.
    const double peerQuery = std::max(1.0, median(full) - median(baseline));
    const char *peerName = isFirebirdHost(host) ? "isql" : "psql";
    std::printf("reload_100k_%s_rows: %d\n", qPrintable(name), rows);
    std::printf("reload_100k_%s_ms: %.0f\n", qPrintable(name), median(ours));
    std::printf("reload_100k_%s_%s_ms: %.0f (whole run %.0f, start and connect %.0f)\n", qPrintable(name),
                peerName, peerQuery, median(full), median(baseline));
    std::printf("reload_100k_%s_ratio_vs_%s: %.2f\n", qPrintable(name), peerName, median(ours) / peerQuery);
    if (!fastest.isEmpty()) {
        const double fastestQuery = std::max(1.0, median(fastest) - median(baseline));
        std::printf("reload_100k_%s_%s_unaligned_ms: %.0f\n", qPrintable(name), peerName, fastestQuery);
        std::printf("reload_100k_%s_ratio_vs_%s_unaligned: %.2f\n", qPrintable(name), peerName,
                    median(ours) / fastestQuery);
    }
    std::fflush(stdout);
}

// Child mode: the time from the start of main to the product area shown with its products.
int startupChild(const QString &folder, QElapsedTimer &sinceMain)
{
    QDir::setCurrent(folder);
    DbConnection conexao;
    ConexaoSetup::doConfiguraConexao(conexao);
    ProductArea area(conexao);
    area.resize(1200, 700);
    area.doCarregaProdutos();
    area.show();
    area.cxGrid1->viewport()->repaint();
    QApplication::processEvents();
    std::printf("%.1f %d\n", sinceMain.nsecsElapsed() / 1e6, area.cdsProdutos()->rowCount());
    return 0;
}

void benchStartup(const QString &self, int runs)
{
    QTemporaryDir folder;
    const TestDbParams params =
        TestDatabases::createEmbedded(folder.filePath(QStringLiteral("DEMO.FDB")), FixtureHost::Bexor,
                                      SampleCatalogue::generatedProducts(10000));
    TestDatabases::writeCompanionFolder(folder.path(), params);
    QList<double> whole;
    QList<double> inside;
    for (int i = 0; i < runs + 1; ++i) {
        QProcess child;
        QElapsedTimer timer;
        timer.start();
        child.start(self, {QStringLiteral("--startup"), folder.path()});
        child.waitForFinished(-1);
        const double elapsed = timer.nsecsElapsed() / 1e6;
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (i == 0 || fields.size() < 2)
            continue; // the first start fills the file system cache
        whole << elapsed;
        inside << fields.at(0).toDouble();
    }
    std::printf(
        "startup_10k_embedded_firebird_ms: %.0f (process start to products shown, %.0f of it in main)\n",
        median(whole), median(inside));
}

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--startup"))
        return startupChild(args.at(2), sinceMain);

    int products = 100000;
    int runs = 5;
    QString only;
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--products"))
            products = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--runs"))
            runs = args.at(i + 1).toInt();
        else if (args.at(i) == QLatin1String("--only"))
            only = args.at(i + 1);
    }
    const QList<SampleProduct> catalogue = SampleCatalogue::generatedProducts(products);
    try {
        if (only.isEmpty() || only == QLatin1String("firebird"))
            benchHost(FixtureHost::Bexor, catalogue, runs);
        if (only.isEmpty() || only == QLatin1String("postgres"))
            benchHost(FixtureHost::Zimra, catalogue, runs);
        if (only.isEmpty() || only == QLatin1String("startup"))
            benchStartup(app.applicationFilePath(), runs);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_catalogue: %s\n", e.what());
        return 1;
    }
    return 0;
}
