#include "startupwarmup.h"

#include <QFontDatabase>
#include <QImageReader>

#include <fontconfig/fontconfig.h>

FontConfigPreload::FontConfigPreload()
    : m_done(std::async(std::launch::async, [] { FcInit(); }))
{ }

StartupWarmUp::StartupWarmUp(const FontConfigPreload &fontConfig)
{
    fontConfig.wait();
    m_fonts = std::thread([] { QFontDatabase::families(); });
    m_imageFormats = std::thread([] { QImageReader::supportedImageFormats(); });
}

StartupWarmUp::~StartupWarmUp()
{
    m_fonts.join();
    m_imageFormats.join();
}
