#pragma once

class EngineDatabase;
class QWidget;

// Gives an opened collection its text index when it has none (an older file, a converted or foreign one),
// with a progress dialog and Cancel once that takes longer than a second. Cancelled, refused (a read-only
// file) or failed, the collection stays as it was and searches by scan.
void ensureTextIndex(EngineDatabase &db, QWidget *parent);

// Gives the connection the reader of references; then, when the file is writable, the collection its passage
// index when it has none and the records that other programs wrote since, as ensureTextIndex() does. A
// collection left without the index (cancelled, read-only) gets a message from a passage search.
void ensurePassageIndex(EngineDatabase &db, QWidget *parent, bool writable);
