/*
 * The pointer overloads return false for null and otherwise defer to the reference overloads,
 * which read the dataset's state and record count.
 */
#include "common/db/HelperDataSet.h"

bool HasRecords(const DataSet &ADataSet)
{
    return ADataSet.isActive() && ADataSet.recordCount() > 0;
}

bool HasRecords(const DataSet *ADataSet)
{
    return ADataSet && HasRecords(*ADataSet);
}

bool IsEditing(const DataSet &ADataSet)
{
    return ADataSet.state() == DataSet::State::Edit;
}

bool IsEditing(const DataSet *ADataSet)
{
    return ADataSet && IsEditing(*ADataSet);
}
