#include "catalogue/SearchEdit.h"

#include "common/Constantes.h"

#include <QValidator>

namespace
{

// Turns letters into capitals before the box takes the text, so a keystroke or a paste
// changes the text once.
class UpperCaseValidator : public QValidator
{
  public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        const QString upper = input.toUpper();
        if (upper.size() != input.size())
            pos = int(input.left(pos).toUpper().size());
        input = upper;
        return Acceptable;
    }
};

} // namespace

SearchEdit::SearchEdit(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setPlaceholderText(hint);
    setValidator(new UpperCaseValidator(this));
    setFocusPolicy(Qt::ClickFocus);
    setFont(Constantes::fonteInterface(18, true));
    setMinimumHeight(36);
    setStyleSheet(QStringLiteral("QLineEdit { color: %1; background: white; border: 1px solid #B8C7DE;"
                                 " border-radius: 12px; padding: 2px 10px; }"
                                 "QLineEdit:focus { border: 1px solid %1; }")
                      .arg(Constantes::corDestaque.name()));
}
