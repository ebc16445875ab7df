#pragma once

#include <QStringList>
#include <QWidget>

class RibbonGroup;
class QHBoxLayout;

// The window's command ribbon: a strip of tabs in the accent colour and, under it, the
// groups of the active tab. The program has one tab; the bar keeps a list so the
// active tab can be set and asked like any tab strip.
class RibbonBar : public QWidget {
    Q_OBJECT
public:
    explicit RibbonBar(QWidget *parent = nullptr);

    int addTab(const QString &caption);
    void setActiveTab(int index);
    int activeTab() const { return m_activeTab; }
    QStringList tabCaptions() const { return m_tabs; }

    RibbonGroup *addGroup(const QString &caption);
    QList<RibbonGroup *> groups() const { return m_groups; }

    static constexpr int kHeight = 122;
    static constexpr int kTabStripHeight = 26;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect tabRect(int index) const;

    QStringList m_tabs;
    int m_activeTab = -1;
    QHBoxLayout *m_groupLayout;
    QList<RibbonGroup *> m_groups;
};
