// fr3tool: checks and renders report layouts from the command line.
//   fr3tool check FILE...
//   fr3tool render LAYOUT (--data FILE.csv [--dataset NAME] | --synthetic N) (--pdf OUT.pdf | --png DIR
//   [--dpi D])
#include "report/Report.h"
#include "report/engine/CsvDataset.h"
#include "report/engine/SyntheticDataset.h"
#include "report/output/PdfExporter.h"
#include "report/render/ObjectKind.h"
#include "report/render/PagePainter.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <cstdio>
#include <memory>

using namespace report;

namespace
{

// Writes one line to standard output; qPrintable converts the text through the local 8-bit
// encoding.
void out(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
}

void err(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

// Exit code 2 marks a command-line mistake, separate from the code 1 used for load, preparation or
// output failures.
int usage()
{
    err(QStringLiteral("uso: fr3tool check ARQUIVO...\n"
                       "     fr3tool render LAYOUT (--data ARQUIVO.csv [--dataset NOME] | --synthetic N)"
                       " (--pdf SAIDA.pdf | --png PASTA [--dpi D])"));
    return 2;
}

// Walks the whole element tree recursively. Memo, barcode, picture, line, shape and gradient
// elements each add one to the count. Unsupported kinds fall through, so they are also counted,
// and their class names are collected as well. Any other kind adds nothing, but its children are
// still visited.
void countObjects(const ReportElement &e, int &objects, QSet<QString> &unsupported)
{
    switch (objectKind(e.className())) {
    case ObjectKind::Unsupported:
        unsupported.insert(e.className());
        [[fallthrough]];
    case ObjectKind::Memo:
    case ObjectKind::Barcode:
    case ObjectKind::Picture:
    case ObjectKind::Line:
    case ObjectKind::Shape:
    case ObjectKind::Gradient:
        ++objects;
        break;
    default:
        break;
    }
    for (const auto &child : e.children())
        countObjects(*child, objects, unsupported);
}

// For each file: load it, save it to memory, load that copy and compare the two trees, printing
// one line per file. The exit code is 1 only when some file failed to load; a roundtrip "diff"
// still exits 0.
int check(const QStringList &files)
{
    bool allLoaded = true;
    for (const QString &file : files) {
        Report report;
        report.setShowMessages(false);
        if (!report.loadFromFile(file)) {
            allLoaded = false;
            out(QStringLiteral("%1: load error %2; roundtrip diff; objects 0; unsupported -")
                    .arg(file, report.messages().join(QStringLiteral(" / "))));
            continue;
        }
        // The buffer is opened for both writing and reading, so the saved bytes can be read back
        // after seeking to 0.
        QBuffer saved;
        saved.open(QIODevice::ReadWrite);
        bool same = report.saveToStream(saved);
        if (same) {
            saved.seek(0);
            Report again;
            again.setShowMessages(false);
            // "same" requires all three steps: a successful save, a successful reload and
            // identical trees.
            same = again.loadFromStream(saved) && again.document().sameTree(report.document());
        }
        int objects = 0;
        QSet<QString> unsupported;
        countObjects(report.document(), objects, unsupported);
        // QSet has no defined order, so the class names are sorted to make the output line
        // repeatable.
        QStringList kinds(unsupported.begin(), unsupported.end());
        kinds.sort();
        out(QStringLiteral("%1: load ok; roundtrip %2; objects %3; unsupported %4")
                .arg(file, same ? QStringLiteral("same") : QStringLiteral("diff"))
                .arg(objects)
                .arg(kinds.isEmpty() ? QStringLiteral("-") : kinds.join(QLatin1Char(','))));
    }
    return allLoaded ? 0 : 1;
}

int render(const QStringList &args)
{
    QString layout, csv, datasetName, pdf, pngDir;
    int synthetic = -1, dpi = 150;
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        // Consumes the argument after the flag by advancing i. A flag given last yields an empty
        // string, which the checks below then treat as absent. An empty --synthetic value becomes
        // 0 through toInt.
        auto value = [&]() { return i + 1 < args.size() ? args[++i] : QString(); };
        if (a == QLatin1String("--data"))
            csv = value();
        else if (a == QLatin1String("--dataset"))
            datasetName = value();
        else if (a == QLatin1String("--synthetic"))
            synthetic = value().toInt();
        else if (a == QLatin1String("--pdf"))
            pdf = value();
        else if (a == QLatin1String("--png"))
            pngDir = value();
        else if (a == QLatin1String("--dpi"))
            dpi = value().toInt();
        else if (layout.isEmpty() && !a.startsWith(QLatin1String("--")))
            layout = a;
        else
            return usage();
    }
    // Exactly one data source and exactly one output are required: csv.isEmpty() == (synthetic <
    // 0) is true when both sources or neither are given, and the same test applies to PDF and PNG.
    // The DPI must be at least 10.
    if (layout.isEmpty() || (csv.isEmpty() == (synthetic < 0)) || (pdf.isEmpty() == pngDir.isEmpty()) ||
        dpi < 10)
        return usage();

    Report report;
    report.setShowMessages(false);
    if (!report.loadFromFile(layout)) {
        for (const QString &m : report.messages())
            err(m);
        return 1;
    }
    const auto referenced = report.referencedDatasets();
    std::vector<std::unique_ptr<ReportDataset>> datasets;
    if (!csv.isEmpty()) {
        // Without --dataset, the CSV is bound to the first dataset the layout references, or to
        // "frxDados" if it references none.
        if (datasetName.isEmpty())
            datasetName = referenced.isEmpty() ? QStringLiteral("frxDados") : referenced.first().first;
        QString error;
        auto dataset = CsvDataset::load(csv, datasetName, &error);
        if (!dataset) {
            err(error);
            return 1;
        }
        datasets.push_back(std::move(dataset));
    } else {
        // In synthetic mode, every referenced dataset gets its own generated dataset, built from
        // the name, the pair's second member and the row count N.
        for (const auto &ds : referenced)
            datasets.push_back(std::make_unique<SyntheticDataset>(ds.first, ds.second, synthetic));
    }
    // The report receives raw pointers, and the vector keeps ownership of the datasets.
    for (const auto &ds : datasets)
        report.addDataset(ds.get());

    QElapsedTimer clock;
    clock.start();
    const bool prepared = report.prepareReport();
    // restart() returns the preparation time and resets the clock, so clock.elapsed() in
    // reportTiming measures only the output phase.
    const qint64 prepareMs = clock.restart();
    // FR3TOOL_TIMING=1: how the time splits between preparation and output (benchmarks).
    const bool timing = qEnvironmentVariableIntValue("FR3TOOL_TIMING") == 1;
    auto reportTiming = [&] {
        if (timing)
            err(QStringLiteral("timing: prepare %1 ms, output %2 ms, pages %3")
                    .arg(prepareMs)
                    .arg(clock.elapsed())
                    .arg(report.preparedPages().pageCount()));
    };
    // Preparation messages go to stderr even on success and are then cleared.
    for (const QString &m : report.messages())
        err(m);
    report.clearMessages();
    if (!prepared)
        return 1;

    PreparedReport &pages = report.preparedPages();
    if (!pdf.isEmpty()) {
        PdfExportSettings settings;
        settings.title = report.document().attribute(QStringLiteral("ReportOptions.Name"));
        PdfExporter exporter(settings);
        const bool ok = exporter.exportReport(pages, pdf);
        for (const QString &m : exporter.messages())
            err(m);
        if (!ok) {
            err(exporter.errorString());
            return 1;
        }
        reportTiming();
        return 0;
    }
    if (!QDir().mkpath(pngDir)) {
        err(QStringLiteral("Não foi possível criar a pasta %1").arg(pngDir));
        return 1;
    }
    PagePainter painter;
    for (int i = 0; i < pages.pageCount(); ++i) {
        const PreparedPage page = pages.page(i);
        // Page pixels are measured at 96 dpi and scaled to the requested DPI. For example,
        // 794×1123 at 150 dpi gives 1240.625×1754.6875, which toSize rounds to 1241×1755. The size
        // is never smaller than 1×1.
        const QSize size = (PagePainter::pageSizePixels(page) * dpi / 96.0).toSize().expandedTo(QSize(1, 1));
        QImage image(size, QImage::Format_RGB32);
        image.fill(page.background.isValid() ? page.background : QColor(Qt::white));
        // Stores the resolution in the PNG as dots per metre: 150 dpi gives 150 / 0.0254 ≈ 5905.5,
        // rounded to 5906.
        image.setDotsPerMeterX(qRound(dpi / 0.0254));
        image.setDotsPerMeterY(qRound(dpi / 0.0254));
        QPainter p(&image);
        painter.paintOnDevice(p, page);
        p.end();
        const QString file =
            QDir(pngDir).filePath(QStringLiteral("page-%1.png").arg(i + 1, 4, 10, QLatin1Char('0')));
        if (!image.save(file)) {
            err(QStringLiteral("Não foi possível gravar %1").arg(file));
            return 1;
        }
    }
    for (const QString &m : painter.messages())
        err(m);
    reportTiming();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // With no display server and no explicit platform, the offscreen platform lets QGuiApplication
    // start headless; a QT_QPA_PLATFORM already set is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.takeFirst();
    // "check" with no files falls through to the usage text.
    if (command == QLatin1String("check") && !args.isEmpty())
        return check(args);
    if (command == QLatin1String("render"))
        return render(args);
    return usage();
}
