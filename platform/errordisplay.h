#pragma once

#include <exception>
#include <functional>

// A silent abort: it leaves the handler like any error, and the error display shows nothing.
class EAbort : public std::exception
{
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

// The central error display: shows the error's UTF-8 message through the prompts; EAbort shows nothing.
void showException(const std::exception &error);
// Runs a handler outside the event dispatch (where NuvApplication::notify cannot catch) and shows what
// escapes it. Returns false when it ended with an error or an abort.
bool runGuarded(const std::function<void()> &handler);
