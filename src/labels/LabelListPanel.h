#pragma once

#include <QFrame>

class LabelCardGrid;
class LabelStore;
class QLabel;

// The label list on the left of the main window (Panel1): a white 329-pixel panel with a
// 15-pixel margin, the header bar "Etiquetas Gravadas" (Panel3) and, 3 pixels below it,
// the list of stored labels (DBCtrlGrid).
class LabelListPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int PanelWidth = 329;
    static constexpr int Margin = 15;
    static constexpr int HeaderHeight = 31;
    static constexpr int HeaderGap = 3;

    explicit LabelListPanel(QWidget *parent = nullptr);

    void setStore(LabelStore *store);
    LabelCardGrid *grid() const { return DBCtrlGrid; }
    QLabel *header() const { return Panel3; }

    // Row count rule of the list (see LabelCardGrid::doAjustarGrid).
    void doAjustarGrid();

signals:
    // A double-click on a row, on its card or on either text: the record dialog's hook.
    void rowDoubleClicked(int row);

private:
    QLabel *Panel3 = nullptr;
    LabelCardGrid *DBCtrlGrid = nullptr;
};
