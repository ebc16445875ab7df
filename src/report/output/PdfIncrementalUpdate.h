#pragma once

#include <QFile>
#include <QString>

namespace report
{

// Appends an incremental update to a finished PDF written by QPdfWriter: a new Info
// dictionary (author, subject...), the catalogue with viewer preferences, and the header
// raised to PDF 1.7 (same length, so every offset stays valid). Qt's writer offers none of
// these, and rewriting the file would cost a second pass over every page.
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

    // `file` must be open for reading and writing. False with errorString() on failure.
    bool apply(QFile &file, const Info &info, const ViewerPreferences &preferences);
    QString errorString() const { return m_error; }

  private:
    bool fail(const QString &message);
    QString m_error;
};

} // namespace report
