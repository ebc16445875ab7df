#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace report
{

// Reads objects of a PDF that has classic cross-reference tables (as QPdfWriter writes it),
// following /Prev through earlier revisions; the newest revision of an object wins. Only what
// the post-export steps need: the trailer, object offsets and the text of plain objects.
class PdfObjectReader
{
  public:
    explicit PdfObjectReader(QFile &file) : m_file(file) {}

    // Reads the last trailer and every cross-reference section. False with errorString().
    bool open();

    QByteArray trailer() const { return m_trailer; } // the newest trailer dictionary
    qint64 lastXrefOffset() const { return m_lastXref; }
    int objectCount() const { return m_objectCount; } // the trailer's /Size
    qint64 fileSize() const { return m_fileSize; }

    // The text between "N G obj" and "endobj", trimmed; empty if the object is not in use.
    QByteArray object(int number);

    // Number of the object referenced as "/key N G R" in `dict`, or -1.
    static int reference(const QByteArray &dict, const char *key);
    // Numbers of the objects referenced in the array that follows "/key" in `dict`.
    static QList<int> referenceArray(const QByteArray &dict, const char *key);

    QString errorString() const { return m_error; }

  private:
    bool fail(const QString &message);
    QByteArray readUntil(qint64 offset, const QByteArray &marker);
    bool readXrefSection(qint64 offset, QByteArray *trailer);

    QFile &m_file;
    qint64 m_fileSize = 0;
    qint64 m_lastXref = -1;
    int m_objectCount = 0;
    QByteArray m_trailer;
    QList<qint64> m_offsets; // by object number; -1 = free or not seen
    QString m_error;
};

} // namespace report
