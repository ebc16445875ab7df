#pragma once

// Shows the busy mouse pointer while the database works (opening, running a query).
// Does nothing in a program without a graphical interface.
class DbBusyCursor
{
  public:
    DbBusyCursor();
    ~DbBusyCursor();
    DbBusyCursor(const DbBusyCursor &) = delete;
    DbBusyCursor &operator=(const DbBusyCursor &) = delete;

  private:
    bool m_active = false;
};
