#pragma once

// Shows the hourglass for its lifetime and puts back the cursor shown before, on every way out.
// Guards nest: each restores what the one before it set.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;

private:
    bool m_active = false;
};
