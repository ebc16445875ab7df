/*
 * Holds prepared pages in memory until their estimated size passes a budget, then moves every page
 * to a QTemporaryFile and reads them back one at a time through a one-page cache. Source elements
 * are numbered in a table shared by all pages, so a page on disk stores one integer per object.
 * saveToFile writes that table as child-index paths from the document root. loadFromFile rebuilds
 * the elements from a freshly read layout and adds each page again through addPage, so the memory
 * budget applies to loaded reports too.
 */
#include "report/prepared/PreparedReport.h"

#include "report/document/LayoutReader.h"
#include "report/document/LayoutWriter.h"

#include <QDataStream>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>
#include <optional>

namespace report
{

namespace
{

// Written raw as exactly 8 bytes, with no terminator, and compared the same way on load.
constexpr char kMagic[] = "TGMPREP1";
constexpr qint64 kObjectOverhead = 160; // bytes a PreparedObject costs besides its text

qint64 estimateSize(const PreparedPage &page)
{
    // Examples: 10 objects with 20-character texts and no data come to 128 + 10 × (160 + 40) =
    // 2128 bytes. Text counts twice because QString stores UTF-16.
    qint64 size = 128;
    for (const auto &o : page.objects)
        size += kObjectOverhead + o.text.size() * 2 + (o.data ? o.data->size() : 0);
    return size;
}

} // namespace

struct PreparedReport::Impl {
    std::shared_ptr<const ReportElement> document;
    // Source elements of every object, numbered so that pages on disk can refer to them.
    std::vector<std::shared_ptr<const ReportElement>> elements;
    // Keyed by raw pointer; elements keeps each shared_ptr alive, so a stored key cannot be reused
    // by another element.
    QHash<const ReportElement *, qint32> elementIndex;

    // inMemory and diskOffsets grow together, one slot per page.
    std::vector<std::optional<PreparedPage>> inMemory; // empty optional: the page is on disk
    std::vector<qint64> diskOffsets;                   // per page, -1 when in memory
    qint64 memoryUsed = 0;
    qint64 budget = 32 * 1024 * 1024;
    std::unique_ptr<QTemporaryFile> spill;
    // The cache lets the const page() keep the last page read from disk.
    mutable int cachedIndex = -1;
    mutable PreparedPage cached;

    qint32 indexOf(const std::shared_ptr<const ReportElement> &e)
    {
        // Objects without a source get -1 and add nothing to the table.
        if (!e)
            return -1;
        const auto it = elementIndex.constFind(e.get());
        if (it != elementIndex.constEnd())
            return *it;
        const auto i = qint32(elements.size());
        elements.push_back(e);
        elementIndex.insert(e.get(), i);
        return i;
    }

    void writePage(QDataStream &out, const PreparedPage &page)
    {
        out << page.paperSizeMm << page.landscape << page.background << quint32(page.objects.size());
        for (const auto &o : page.objects) {
            out << indexOf(o.source) << o.rect << o.text << bool(o.data);
            if (o.data)
                out << *o.data;
        }
    }

    bool readPage(QDataStream &in, PreparedPage &page) const
    {
        quint32 count = 0;
        in >> page.paperSizeMm >> page.landscape >> page.background >> count;
        page.objects.clear();
        page.objects.reserve(count);
        for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
            PreparedObject o;
            qint32 index = -1;
            bool hasData = false;
            in >> index >> o.rect >> o.text >> hasData;
            if (hasData) {
                QByteArray bytes;
                in >> bytes;
                o.data = std::make_shared<const QByteArray>(std::move(bytes));
            }
            // An index outside the table, or -1, leaves the object without a source.
            if (index >= 0 && size_t(index) < elements.size())
                o.source = elements[size_t(index)];
            page.objects.push_back(std::move(o));
        }
        return in.status() == QDataStream::Ok;
    }

    void spillPage(size_t i)
    {
        if (!spill) {
            spill = std::make_unique<QTemporaryFile>();
            spill->open();
        }
        // Pages are always appended, and the offset is taken before writing, so each page's bytes
        // start at diskOffsets[i].
        spill->seek(spill->size());
        diskOffsets[i] = spill->pos();
        QDataStream out(spill.get());
        writePage(out, *inMemory[i]);
        inMemory[i].reset();
    }
};

PreparedReport::PreparedReport() : d(std::make_unique<Impl>()) {}
PreparedReport::~PreparedReport() = default;

int PreparedReport::pageCount() const
{
    return int(d->inMemory.size());
}

PreparedPage PreparedReport::page(int index) const
{
    if (index < 0 || index >= pageCount())
        return {};
    // A page still in memory is returned directly. A spilled page is read from disk unless it is
    // already the cached one, so reading the same index again costs nothing.
    if (d->inMemory[size_t(index)])
        return *d->inMemory[size_t(index)];
    if (d->cachedIndex != index) {
        d->spill->seek(d->diskOffsets[size_t(index)]);
        QDataStream in(d->spill.get());
        d->cached = PreparedPage();
        d->readPage(in, d->cached);
        d->cachedIndex = index;
    }
    return d->cached;
}

void PreparedReport::addPage(PreparedPage page)
{
    // Sources are numbered before the page is moved, so every source has an index before any
    // write.
    for (const auto &o : page.objects)
        d->indexOf(o.source);
    d->memoryUsed += estimateSize(page);
    d->inMemory.emplace_back(std::move(page));
    d->diskOffsets.push_back(-1);
    // After a spill the count starts again from zero, and only pages added later are counted. Each
    // time it passes the budget, those pages go to disk too.
    if (d->memoryUsed > d->budget) {
        // Past the budget every page still in memory goes to disk, so memory stays flat.
        for (size_t i = 0; i < d->inMemory.size(); ++i)
            if (d->inMemory[i])
                d->spillPage(i);
        d->memoryUsed = 0;
    }
}

void PreparedReport::clear()
{
    const qint64 budget = d->budget;
    // A new Impl drops all pages, the element table, the cache and the spill file; only the budget
    // is kept.
    d = std::make_unique<Impl>();
    d->budget = budget;
}

void PreparedReport::setDocument(std::shared_ptr<const ReportElement> root)
{
    d->document = std::move(root);
}

std::shared_ptr<const ReportElement> PreparedReport::document() const
{
    return d->document;
}

void PreparedReport::setMemoryBudget(qint64 bytes)
{
    d->budget = bytes;
}

bool PreparedReport::isSpilledToDisk() const
{
    return d->spill != nullptr;
}

namespace
{

// Child indexes from root down to e. Examples: the root's 2nd child's 1st child gives [1, 0]. An
// element not under root, or a null element with a non-null root, gives {-1}.
QList<qint32> pathOf(const ReportElement *e, const ReportElement *root)
{
    QList<qint32> path;
    while (e && e != root) {
        const ReportElement *parent = e->parent();
        if (!parent)
            return {-1};
        const auto &siblings = parent->children();
        qint32 i = 0;
        while (size_t(i) < siblings.size() && siblings[size_t(i)].get() != e)
            ++i;
        path.prepend(i);
        e = parent;
    }
    return e == root ? path : QList<qint32>{-1};
}

std::shared_ptr<const ReportElement> elementAt(const std::shared_ptr<const ReportElement> &root,
                                               const QList<qint32> &path)
{
    std::shared_ptr<const ReportElement> e = root;
    for (const qint32 i : path) {
        // Any index out of range, including the -1 marker, gives nullptr; an empty path gives
        // root.
        if (!e || i < 0 || size_t(i) >= e->children().size())
            return nullptr;
        e = e->children()[size_t(i)];
    }
    return e;
}

} // namespace

bool PreparedReport::saveToFile(const QString &path, QString *error) const
{
    // QSaveFile replaces the target only on commit(), so a failed save leaves any existing file
    // unchanged.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString());
        return false;
    }
    QDataStream out(&file);
    // Written before setVersion; raw bytes do not depend on the stream version.
    out.writeRawData(kMagic, 8);
    out.setVersion(QDataStream::Qt_6_4);
    out << (d->document ? LayoutWriter::write(*d->document) : QByteArray());
    // Pages first into memory: writing them may number new source elements.
    QByteArray pages;
    {
        QDataStream pageStream(&pages, QIODevice::WriteOnly);
        pageStream.setVersion(QDataStream::Qt_6_4);
        pageStream << quint32(pageCount());
        for (int i = 0; i < pageCount(); ++i)
            d->writePage(pageStream, page(i));
    }
    // The element table is written after the pages are buffered, so it includes every number the
    // pages use.
    out << quint32(d->elements.size());
    for (const auto &e : d->elements)
        out << pathOf(e.get(), d->document.get());
    out << pages;
    if (out.status() != QDataStream::Ok || !file.commit()) {
        if (error)
            *error = QStringLiteral("Não foi possível gravar %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool PreparedReport::loadFromFile(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = QStringLiteral("Não foi possível abrir o relatório preparado %1: %2").arg(path, why);
        return false;
    };
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(file.errorString());
    if (file.read(8) != QByteArray(kMagic, 8))
        return fail(QStringLiteral("o arquivo não é um relatório preparado"));
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    QByteArray documentBytes, pages;
    quint32 elementCount = 0;
    in >> documentBytes >> elementCount;
    QString readError;
    std::shared_ptr<const ReportElement> root;
    if (!documentBytes.isEmpty()) {
        root = LayoutReader::read(documentBytes, nullptr, &readError);
        if (!root)
            return fail(readError);
    }
    std::vector<std::shared_ptr<const ReportElement>> elements;
    for (quint32 i = 0; i < elementCount && in.status() == QDataStream::Ok; ++i) {
        QList<qint32> p;
        in >> p;
        // Without a saved document every element is null, so loaded objects have no source.
        elements.push_back(root ? elementAt(root, p) : nullptr);
    }
    in >> pages;
    if (in.status() != QDataStream::Ok)
        return fail(QStringLiteral("o arquivo está incompleto"));

    // Everything before this point only reads, so a file rejected earlier leaves the current
    // report as it was. A bad page after this point leaves the pages read so far.
    clear();
    d->document = root;
    // source only decodes saved indexes; addPage then numbers the elements again in this report's
    // own table.
    Impl source; // a reader that knows the saved element numbering
    source.elements = elements;
    QDataStream pageStream(pages);
    pageStream.setVersion(QDataStream::Qt_6_4);
    quint32 count = 0;
    pageStream >> count;
    for (quint32 i = 0; i < count; ++i) {
        PreparedPage page;
        if (!source.readPage(pageStream, page))
            return fail(QStringLiteral("o arquivo está incompleto"));
        addPage(std::move(page));
    }
    return true;
}

} // namespace report
