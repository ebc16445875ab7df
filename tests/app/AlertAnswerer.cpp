/*
 * Every 20 ms, checks whether the active modal widget is a visible alert, records its title and
 * message, and answers it with the configured key.
 */
#include "AlertAnswerer.h"

#include "common/WindowsAlert.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTextEdit>

AlertAnswerer::AlertAnswerer(int key, QObject *parent) : QObject(parent), m_key(key)
{
    connect(&m_timer, &QTimer::timeout, this, &AlertAnswerer::poll);
    m_timer.start(20);
}

void AlertAnswerer::poll()
{
    auto *alert = qobject_cast<TfrmWindowsAlert *>(QApplication::activeModalWidget());
    if (!alert || !alert->isVisible())
        return;
    m_seen.append({alert->lblTitulo->text(), alert->lblMensagem->toPlainText()});
    QTest::keyClick(alert, static_cast<Qt::Key>(m_key));
}
