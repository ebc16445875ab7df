#pragma once

#include <QLineEdit>
#include <QVariant>

// A number box that also takes a sum typed in it ("12*3", "10,50+2"), with the decimal comma.
// number() gives the result; with a calculator button, pressing it shows the result in the box.
class CalcEdit : public QLineEdit
{
    Q_OBJECT
  public:
    explicit CalcEdit(bool withButton, QWidget *parent = nullptr);

    // The value of the text: null when empty, a whole number or a double otherwise; ok is
    // false when the text is not a sum that can be worked out.
    QVariant number(bool *ok) const;
    void setNumber(const QVariant &value);

    // The value of an arithmetic expression with + - * / and brackets; ok false when it is not
    // one (or divides by zero).
    static double evaluate(const QString &expression, bool *ok);

  private:
    void showResult();
};
