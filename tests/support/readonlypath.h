#pragma once

#include <QString>

// Makes a file or folder read-only for this process while it lives: by its permissions, and where the
// process writes regardless of them (root) by the file system's immutable flag. isReadOnly() is false
// when neither works here; the test then skips.
class ReadOnlyPath
{
public:
    explicit ReadOnlyPath(const QString &path);
    ~ReadOnlyPath();
    ReadOnlyPath(const ReadOnlyPath &) = delete;
    ReadOnlyPath &operator=(const ReadOnlyPath &) = delete;

    bool isReadOnly() const;

private:
    QString m_path;
    bool m_immutable = false;
};
