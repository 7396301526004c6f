#pragma once

#include <functional>

class TDaoTable;

// Runs `read` on a thread of its own while the window goes on painting: input other than Esc is held back
// meanwhile, and Esc calls `interrupt`, which is to make `read` return soon. Returns false when Esc was
// pressed.
bool readOffThread(const std::function<void()> &read, const std::function<void()> &interrupt);

// Opens a search's result dataset with the engine's reading of it off the window's thread, so that a long
// body search never holds the window, and Esc stops it. Returns false when Esc stopped it: the dataset is
// then closed. Other failures throw as Open() does.
bool openSearchResult(TDaoTable &table);

// Sorts an open dataset by its SortedBy with the engine's reading off the window's thread, as
// openSearchResult() opens one. Returns false when Esc stopped it: the rows then stay in their old order.
bool sortSearchResult(TDaoTable &table);
