#pragma once

#include "report/engine/ReportDataset.h"
#include "report/prepared/PreparedReport.h"

#include <QDateTime>
#include <QStringList>
#include <vector>

namespace report
{

// Prepares the pages of a layout from its datasets: compiles every text once, then runs
// the report pages band by band, record by record, handing each finished page to the
// prepared report so that memory stays flat however many records there are.
class ReportEngine
{
  public:
    ReportEngine(std::shared_ptr<const ReportElement> root, std::vector<ReportDataset *> datasets);

    // The moment [Date] and [Time] show (the preparation's start by default).
    void setStartTime(const QDateTime &time) { m_start = time; }

    // Clears `output` and fills it. Returns false when nothing could be prepared;
    // problems (Portuguese) are in messages() either way.
    bool prepare(PreparedReport &output);
    QStringList messages() const { return m_messages; }

    // The script's content when it does more than the empty "begin end." (not run).
    static bool hasScript(const ReportElement &root);

  private:
    int run(PreparedReport *output, int totalPages, QStringList *problems);
    void note(const QString &message);

    std::shared_ptr<const ReportElement> m_root;
    std::vector<ReportDataset *> m_datasets;
    QDateTime m_start;
    QStringList m_messages;
};

} // namespace report
