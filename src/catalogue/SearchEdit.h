#pragma once

#include <QLineEdit>

// A rounded search box of the product area: letters become capitals as they are typed or
// pasted (the text changes once per edit, already in capitals), bold Segoe UI 18 px in the
// accent colour, a hint text while empty, and no stop in the tab order.
class SearchEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit SearchEdit(const QString &hint, QWidget *parent = nullptr);
};
