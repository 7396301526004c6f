#pragma once

#include <functional>

class EngineDatabase;
class QWidget;

// Gives an opened collection its text index when it has none (an older file, a converted or foreign one),
// with a progress dialog and Cancel once that takes longer than a second. Returns false when the person
// cancelled. Cancelled, refused (a read-only file) or failed, the collection stays as it was and searches by
// scan.
bool buildTextIndex(EngineDatabase &db, QWidget *parent);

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
