#pragma once

#include "searchtreedata.h"

// The search page as a saved search sees it. The main window implements it over its search page.
class SearchCriteriaAccess
{
public:
    virtual ~SearchCriteriaAccess() = default;

    // The position chosen in ComboBoxTableType.
    virtual int tableType() const = 0;
    // Chooses the table type; when that changes the position, runs ComboBoxTableTypeChange, which
    // refills the Search By lists.
    virtual void setTableType(int tableType) = 0;
    // Positions of the Search By, search type and And/Or lists and the four texts.
    virtual SearchCriteriaValues criteria() const = 0;
    virtual void setCriteria(const SearchCriteriaValues &criteria) = 0;
    // Builds the statement from the page and runs it.
    virtual void RunSearchClick() = 0;
};

// The result grid a bookmark is taken from.
class ResultGridAccess
{
public:
    virtual ~ResultGridAccess() = default;

    // Number of records in the grid's dataset.
    virtual int recordCount() const = 0;
    // A field of the current record, read as an integer.
    virtual int integerValue(const QString &fieldName) const = 0;
};
