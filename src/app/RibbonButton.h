#pragma once

#include <QToolButton>

// A large ribbon button: the icon on top and the caption under it, wrapped onto two lines
// at a space when it is long, as office ribbons do.
class RibbonButton : public QToolButton {
    Q_OBJECT
public:
    explicit RibbonButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The caption split where the two lines come out most even.
    QStringList captionLines() const;
};
