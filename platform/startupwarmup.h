#pragma once

#include <future>
#include <thread>

// Reads the system's font configuration on a worker thread from the first moment of the process, while
// the application object is made and the windows begin to be built. Create it before the application
// object; there is at most one.
class FontConfigPreload
{
public:
    FontConfigPreload();
    ~FontConfigPreload();

    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

    void wait() const { m_done.wait(); }

private:
    std::shared_future<void> m_done;
};

// Returns once the font configuration read at start-up is in place, at once when none is being read.
// Call it before the first text is measured or drawn: a font database loaded while the configuration
// is still being read would read all of it a second time.
void waitForFontConfig();

// Loads the font database and the image-format plugins on worker threads while the main thread builds
// the windows. Both are needed for the first paint and both are safe to load from any thread; loaded one
// after the other on the main thread they were most of the time before the main window appeared.
// Create it right after the application object; it waits for the workers when destroyed.
class StartupWarmUp
{
public:
    explicit StartupWarmUp(const FontConfigPreload &fontConfig);
    ~StartupWarmUp();

    StartupWarmUp(const StartupWarmUp &) = delete;
    StartupWarmUp &operator=(const StartupWarmUp &) = delete;

private:
    std::thread m_fonts;
    std::thread m_imageFormats;
};
