#pragma once

#include <QString>

// The web pages the program links to.
enum class WebLink
{
    PublisherHome,
    CompilerHome,
    DeveloperHome,
    ProductPage,
    ChangeLog,
    SupplementDownload,
};

// The address of a page: a host name and maybe a path, without a scheme, as the browser is given it.
QString webLinkAddress(WebLink link);

// Opens a page in the system's browser; ends silently when there is none or it does not start.
void openWebLink(WebLink link);

// The compiler's e-mail address that the about box shows.
QString compilerEmailAddress();

inline constexpr auto kMsgOpenSupplementSite
    = "This will open the Vessa supplement website.\nDo you wish to continue ?";

// MMTCheckSupplementUpdatesClick: asks first, and opens the supplement download page only on Yes.
void checkSupplementUpdates();
