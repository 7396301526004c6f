#include "startupwarmup.h"

#include <QFontDatabase>
#include <QImageReader>

#include <atomic>

#include <fontconfig/fontconfig.h>

namespace {

std::atomic<const FontConfigPreload *> preloading = nullptr;

} // namespace

FontConfigPreload::FontConfigPreload()
    : m_done(std::async(std::launch::async, [] { FcInit(); }).share())
{
    preloading = this;
}

FontConfigPreload::~FontConfigPreload()
{
    preloading = nullptr;
    wait();
}

void waitForFontConfig()
{
    if (const FontConfigPreload *preload = preloading)
        preload->wait();
}

StartupWarmUp::StartupWarmUp(const FontConfigPreload &fontConfig)
    : m_fonts([&fontConfig] {
        fontConfig.wait();
        QFontDatabase::families();
    })
    , m_imageFormats([] { QImageReader::supportedImageFormats(); })
{ }

StartupWarmUp::~StartupWarmUp()
{
    m_fonts.join();
    m_imageFormats.join();
}
