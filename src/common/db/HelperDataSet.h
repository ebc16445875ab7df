#pragma once

#include "common/db/DataSet.h"

// True when the dataset is open and holds at least one record. A null dataset has none.
bool HasRecords(const DataSet *ADataSet);
bool HasRecords(const DataSet &ADataSet);

// True when the dataset is open and its current record has a change not yet posted (edit
// state; a record being inserted does not count).
bool IsEditing(const DataSet *ADataSet);
bool IsEditing(const DataSet &ADataSet);
