#pragma once

#include <functional>

class EngineDatabase;
class QWidget;

// Gives an opened collection its text index when it has none (an older file, a converted or foreign one),
// with a progress dialog and Cancel once that takes longer than a second. Returns false when the person
// cancelled. Cancelled, refused (a read-only file) or failed, the collection stays as it was and searches by
// scan.
bool buildTextIndex(EngineDatabase &db, QWidget *parent);

// Gives the connection the reader of references; then, when the file is writable, the collection its passage
// index when it has none and the records that other programs wrote since, behind the same progress dialog. A
// collection left without the index (cancelled, read-only) gets a message from a passage search, and is
// indexed on its next opening.
void ensurePassageIndex(EngineDatabase &db, QWidget *parent, bool writable);

// When a collection's missing text index is built: on every open, until the person cancels a build; then
// only when asked for, until the next start of the program.
class TextIndexOffer
{
public:
    // `build` builds the index and returns false when cancelled.
    explicit TextIndexOffer(std::function<bool(EngineDatabase &)> build);

    void collectionOpened(EngineDatabase &db);
    void buildAsked(EngineDatabase &db);

private:
    void run(EngineDatabase &db);

    std::function<bool(EngineDatabase &)> m_build;
    bool m_cancelled = false;
};
