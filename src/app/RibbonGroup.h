#pragma once

#include <QIcon>
#include <QString>
#include <QWidget>

class QToolButton;
class QHBoxLayout;

// One group of a ribbon tab: large buttons side by side, the group's caption underneath
// and a thin separator on its right.
class RibbonGroup : public QWidget {
    Q_OBJECT
public:
    RibbonGroup(const QString &caption, QWidget *parent = nullptr);

    QString caption() const { return m_caption; }
    // A large button: 35 x 35 icon, caption under it, hint equal to the caption.
    QToolButton *addLargeButton(const QString &objectName, const QString &caption, const QIcon &icon);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
    QHBoxLayout *m_buttons;
};
