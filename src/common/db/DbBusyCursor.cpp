/*
 * Sets the wait pointer while the object lives; the destructor restores it only if the constructor
 * set it.
 */
#include "common/db/DbBusyCursor.h"

#include <QCursor>
#include <QGuiApplication>

DbBusyCursor::DbBusyCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_active = true;
    }
}

DbBusyCursor::~DbBusyCursor()
{
    if (m_active)
        QGuiApplication::restoreOverrideCursor();
}
