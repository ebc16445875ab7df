#pragma once

// What the flows of the program need to know about an in-memory or live table that a grid or
// list shows: whether it is open, how many records it holds, its current record and whether that
// record has a change not yet posted. The product list and the label list implement it.
class DataSet
{
  public:
    enum class State { Inactive, Browse, Edit, Insert };

    virtual ~DataSet() = default;

    virtual State state() const = 0;
    virtual int recordCount() const = 0;
    // Index of the current record, -1 when there is none.
    virtual int currentRecord() const = 0;

    bool isActive() const { return state() != State::Inactive; }
};
