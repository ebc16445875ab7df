#pragma once

#include <QDialog>
#include <QMarginsF>

class QDoubleSpinBox;
class QComboBox;

namespace report
{

// Page margins and orientation of the layout's pages ("Configurar página"); the preview
// prepares the report again with them.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
  public:
    PageSetupDialog(const QMarginsF &marginsMm, bool landscape, QWidget *parent = nullptr);
    QMarginsF margins() const;
    bool landscape() const;

  private:
    QDoubleSpinBox *m_left, *m_top, *m_right, *m_bottom;
    QComboBox *m_orientation;
};

} // namespace report
