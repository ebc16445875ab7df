/*
 * Builds a form dialog with four millimetre margin spin boxes and a portrait/landscape combo box,
 * all filled from the constructor's arguments. The widgets are children of the dialog. The caller
 * runs the dialog and, if it was accepted, reads the chosen values through margins() and
 * landscape().
 */
#include "report/ui/preview/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace report
{

// Allows 0 to 200 mm with one decimal; a starting value outside that range is clamped by setValue.
static QDoubleSpinBox *marginBox(double value, QWidget *parent)
{
    auto *box = new QDoubleSpinBox(parent);
    box->setRange(0, 200);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" mm"));
    box->setValue(value);
    return box;
}

PageSetupDialog::PageSetupDialog(const QMarginsF &marginsMm, bool landscape, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Configurar página"));
    auto *form = new QFormLayout(this);
    m_left = marginBox(marginsMm.left(), this);
    m_top = marginBox(marginsMm.top(), this);
    m_right = marginBox(marginsMm.right(), this);
    m_bottom = marginBox(marginsMm.bottom(), this);
    m_orientation = new QComboBox(this);
    m_orientation->addItems({QStringLiteral("Retrato"), QStringLiteral("Paisagem")});
    // Index 1 means landscape, and landscape() reads it back the same way, so the order of the two
    // items matters.
    m_orientation->setCurrentIndex(landscape ? 1 : 0);
    form->addRow(QStringLiteral("Margem esquerda:"), m_left);
    form->addRow(QStringLiteral("Margem superior:"), m_top);
    form->addRow(QStringLiteral("Margem direita:"), m_right);
    form->addRow(QStringLiteral("Margem inferior:"), m_bottom);
    form->addRow(QStringLiteral("Orientação:"), m_orientation);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the Cancel caption is replaced; Ok keeps the platform's default text.
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

QMarginsF PageSetupDialog::margins() const
{
    // QMarginsF takes left, top, right, bottom, matching the spin boxes.
    return QMarginsF(m_left->value(), m_top->value(), m_right->value(), m_bottom->value());
}

bool PageSetupDialog::landscape() const
{
    return m_orientation->currentIndex() == 1;
}

} // namespace report
