#pragma once

#include <QAbstractScrollArea>

class LabelStore;

// The label list control (DBCtrlGrid): one column of row panels, each showing one label of
// the store as a white card with its title, its description and a dotted line at the
// bottom. The current row's panel is painted in the accent colour, so its card shows a
// 5-pixel frame. A click makes a row current; a double-click asks for the record dialog.
class LabelCardGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int MinimumPanelHeight = 80;
    static constexpr int CardInset = 5;

    explicit LabelCardGrid(QWidget *parent = nullptr);

    void setStore(LabelStore *store);
    LabelStore *store() const { return m_store; }

    // Row count rule: the control's height divided by 80, truncated, and at least 1.
    static int panelCountForHeight(int height);
    // Gives the list as many row panels as its height allows (see panelCountForHeight).
    void doAjustarGrid();
    int panelCount() const { return m_panelCount; }
    int panelHeight() const;
    int topRow() const;

    // Geometry in viewport coordinates, for painting and hit tests.
    QRect panelRect(int panelIndex) const;
    QRect cardRect(int panelIndex) const;
    int rowAt(const QPoint &viewportPos) const;  // -1 outside any row

signals:
    void rowDoubleClicked(int row);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void updateScrollRange();
    void ensureCurrentVisible();
    void paintCard(QPainter &painter, const QRect &card, int row) const;

    LabelStore *m_store = nullptr;  // not owned; outlives the list
    int m_panelCount = 1;
};
