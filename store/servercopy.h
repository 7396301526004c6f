#pragma once

#include "collectioncopy.h"

#include <QString>

class ServerPrompts;

// Moves a collection onto a server: the rows of a collection file copied into an empty server collection.

// Copies every record table of the collection file at `path` into the server collection at `address` (made a
// collection on connect, after `prompts` allows it), in one transaction: the rows go by COPY, the key
// sequences follow the highest keys, and each table's rows are counted on both sides before the commit. A
// server collection that holds records already is refused; a cancel, a failure or a count that differs leaves
// the server as it was. The file is only read. False when cancelled.
bool copyCollectionToServer(
    const QString &path, const QString &address, ServerPrompts *prompts, const CopyProgress &progress = {});

// True when the server database at `address` holds no record of any kind, also when it is no collection yet, which
// it leaves as it is; asks `prompts` only for a password.
bool serverCollectionIsEmpty(const QString &address, ServerPrompts *prompts);
