#pragma once

#include <QFile>
#include <QList>
#include <QSizeF>
#include <QString>

namespace report
{

class PdfObjectReader;

// Appends an incremental update to a finished PDF written by QPdfWriter: a new Info
// dictionary (author, subject...), the catalogue with viewer preferences, page objects with
// exact boxes, and the header raised to PDF 1.7 (same length, so every offset stays valid).
// Qt's writer offers none of these, and rewriting the file would cost a second pass over
// every page.
class PdfIncrementalUpdate
{
  public:
    struct Info {
        QString title, author, subject, creator, producer;
    };
    struct ViewerPreferences {
        bool hideToolbar = false, hideMenubar = false, hideWindowUI = false;
        bool fitWindow = false, centerWindow = false;
        bool printScalingNone = true;
    };

    // Exact page sizes in points, in page order. When set, every page object gets a new
    // revision whose boxes have that size: QPdfWriter rounds its boxes to whole points and
    // draws from the top of the rounded box, so the exact box keeps that top-left corner.
    void setPageSizes(QList<QSizeF> points) { m_pageSizes = std::move(points); }

    // `file` must be open for reading and writing. False with errorString() on failure.
    bool apply(QFile &file, const Info &info, const ViewerPreferences &preferences);
    QString errorString() const { return m_error; }

  private:
    struct PageObject {
        int number;
        QByteArray dict;
        QByteArray inheritedMediaBox; // from the page tree, used when the page has none
    };
    bool fail(const QString &message);
    bool collectPages(PdfObjectReader &reader, int node, const QByteArray &inheritedMediaBox, int depth,
                      QList<PageObject> &pages);
    bool exactBoxes(const PageObject &page, QSizeF points, QByteArray &dict);

    QList<QSizeF> m_pageSizes;
    QString m_error;
};

} // namespace report
