#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

// A spinning ring of dots that shows that work is going on.
class ActivityIndicator : public QWidget
{
    Q_OBJECT
  public:
    explicit ActivityIndicator(QWidget *parent = nullptr);

    void setColor(const QColor &AColor);
    void setAnimate(bool AAnimate);
    bool animate() const;
    int frame() const { return fFrame; }

    QSize sizeHint() const override;

  protected:
    void paintEvent(QPaintEvent *event) override;

  private:
    static constexpr int dotCount = 12;
    QTimer *fTimer;
    QColor fColor = Qt::white;
    int fFrame = 0;
};
