#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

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

// A slot that shows what its handler throws before the error can unwind through Qt's own frames
// (Qt is built without exceptions, so unwinding through it skips its clean-up):
//     connect(button, &QPushButton::clicked, this, guarded([this] { RunSearchClick(); }));
template<typename Handler> class Guarded
{
public:
    explicit Guarded(Handler handler)
        : m_handler(std::move(handler))
    { }

    template<typename... Args>
    requires std::invocable<Handler &, Args...>
    void operator()(Args &&...args)
    {
        runGuarded([&] { std::invoke(m_handler, std::forward<Args>(args)...); });
    }

private:
    Handler m_handler;
};

template<typename Handler> Guarded<Handler> guarded(Handler handler)
{
    return Guarded<Handler>(std::move(handler));
}
