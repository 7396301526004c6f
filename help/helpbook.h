#pragma once

#include <QString>

// The help file NUV.HLP: a binary Qt resource bundle built from the Markdown manual. It holds the manual
// as one HTML page, kHelpPage, whose headings carry anchors, and the pictures the page shows.

inline constexpr auto kHelpPage = "manual.html";

// The anchor of a heading: lower case, letters and digits, words joined by '-' ("Backup and compaction"
// becomes "backup-and-compaction"). The manual's own links to a section use the same form.
QString headingAnchor(const QString &heading);

// The manual's HTML page from its Markdown text, with an anchor on every heading.
QString helpPageHtml(const QString &markdown);
