#pragma once

#include "searchcriteria.h"
#include "store/recordkind.h"

#include <QString>

#include <array>
#include <optional>

// One criteria row of the search page as a saved search keeps it: list positions and the text.
struct SearchRowValues
{
    int SearchBy = 0; // item index of ComboBoxSearchBy<n>
    int SearchType = 0; // item index of ComboBoxSearchType<n>
    QString SearchText; // text of EditSearch<n>

    bool operator==(const SearchRowValues &) const = default;
};

// The four rows and the three connectors of the search page.
struct SearchCriteriaValues
{
    std::array<SearchRowValues, 4> rows;
    // Item indices of ComboBoxAndOr1 to ComboBoxAndOr3; connector n joins row n + 1 to the rows before it.
    std::array<int, 3> SearchAndOr {};

    bool operator==(const SearchCriteriaValues &) const = default;
};

// The search page and the running of searches, as the features outside search/ (records, tree) use them.
class SearchRunner
{
public:
    virtual ~SearchRunner() = default;

    // The kind chosen in ComboBoxTableType.
    virtual RecordKind chosenKind() const = 0;
    // Chooses the kind; when that changes the list's position, runs ComboBoxTableTypeChange, which refills the
    // Search By lists.
    virtual void chooseKind(RecordKind kind) = 0;
    // Positions of the Search By, search type and And/Or lists and the four texts.
    virtual SearchCriteriaValues criteria() const = 0;
    virtual void setCriteria(const SearchCriteriaValues &criteria) = 0;
    // Builds the statement from the page and runs it.
    virtual void RunSearchClick() = 0;

    // The value bound by the next ExecuteSearch; rows 1 to 4, empty for none.
    virtual void setPendingValue(int row, const PendingValue &value) = 0;
    // The one way to open a result set: runs the statement in the kind's dataset, binds and empties the pending
    // values, shows the result page, enables the record commands and reports the count.
    virtual void ExecuteSearch(RecordKind kind, const QString &statement) = 0;
    // 0 simple, 1 detailed.
    virtual void SetResultsViewType(int viewType) = 0;

    // Find Passage: opens the records of both kinds whose references overlap the passage, the chosen kind's
    // result page in front (the other's when only the other kind has records on it) and the other kind's
    // results behind the table type list. False, after a message, when the passage cannot be read or the
    // collection has no passage index.
    virtual bool findPassage(const QString &passage) = 0;
    // The passage of the results shown, while they are those of Find Passage.
    virtual std::optional<QString> shownPassage() const = 0;
};
