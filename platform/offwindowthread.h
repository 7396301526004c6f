#pragma once

#include <functional>

// Long work off the window's thread, so that the windows repaint and show its progress while it runs.

// Runs `work` on a thread of its own. Meanwhile the window's thread goes on handling events, repaints and
// what `work` hands it through onWindowThread(), but takes no input: clicks, keys and attempts to close a
// window are dropped until `work` ends. What `work` throws is thrown here. Called elsewhere than on the
// window's thread (or without an application), it runs `work` at once.
void runOffWindowThread(const std::function<void()> &work);

// Runs `task` on the window's thread and waits until it is done; at once when called there. What `task`
// throws is thrown here. For anything that touches widgets or the window's datasets; never for a question to
// the user, whose answer could not get through while the work runs.
void onWindowThread(const std::function<void()> &task);
