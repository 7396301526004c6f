#include "weblinks.h"

#include "browserlauncher.h"

#include "platform/prompts.h"

namespace {

// Maximised, as every caller asks; see BrowserLauncher::OpenUrl.
constexpr int kShowMaximized = 3;

struct LinkAddress
{
    WebLink link;
    const char *address;
};

// The sites live under the reserved .example domain until the publisher gives real addresses.
constexpr LinkAddress kLinks[] = {
    {WebLink::PublisherHome, "www.qelmar.example"},
    {WebLink::CompilerHome, "www.morvan-sermons.example"},
    {WebLink::DeveloperHome, "www.tavisham.example"},
    {WebLink::ProductPage, "www.tavisham.example/nuv"},
    {WebLink::ChangeLog, "www.tavisham.example/nuv/changelog.htm"},
    {WebLink::SupplementDownload, "www.morvan-sermons.example/vessa/supplements.htm"},
};

} // namespace

QString webLinkAddress(WebLink link)
{
    for (const LinkAddress &entry : kLinks) {
        if (entry.link == link)
            return QString::fromLatin1(entry.address);
    }
    return {};
}

void openWebLink(WebLink link)
{
    BrowserLauncher launcher;
    launcher.OpenUrl(webLinkAddress(link), kShowMaximized);
}

QString compilerEmailAddress()
{
    return QStringLiteral("vessa@morvan-sermons.example");
}

void checkSupplementUpdates()
{
    if (prompts().askYesNo(MessageIcon::Warning, QString::fromLatin1(kMsgOpenSupplementSite)))
        openWebLink(WebLink::SupplementDownload);
}
