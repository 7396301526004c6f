#pragma once

#include <QString>

class QTextDocument;

// HTML of a document that other programs read on their own: pictures as data: URIs, sub- and superscript
// as <sub> and <sup> with their vertical-align, indents and hanging indents in points, lists as <ul>/<ol>
// and tables as <table>, and real font family names.
QString handOffHtml(const QTextDocument &doc);

// The plain text of a document without the object marks that stand for its pictures.
QString handOffPlainText(const QTextDocument &doc);
