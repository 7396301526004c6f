#pragma once

#include <QString>

// A supplement that is a legacy Access (Jet) file, read into a native file that the import opens in its
// place. Nothing is ever written to the supplement itself.

// Owns the native copy of a Jet supplement and removes it when it goes (move-only). An empty owner
// owns nothing: the supplement was native already.
class TemporarySupplement
{
public:
    TemporarySupplement() = default;
    explicit TemporarySupplement(const QString &path);
    ~TemporarySupplement();
    TemporarySupplement(TemporarySupplement &&other) noexcept;
    TemporarySupplement &operator=(TemporarySupplement &&other) noexcept;
    TemporarySupplement(const TemporarySupplement &) = delete;
    TemporarySupplement &operator=(const TemporarySupplement &) = delete;

    bool isEmpty() const { return m_path.isEmpty(); }
    // The native copy; empty for an empty owner.
    QString path() const { return m_path; }
    // Removes the copy now.
    void reset();

private:
    QString m_path;
};

// For a Jet file: copies its tblCommand and every other table (the source tables, their columns as they
// stand, kinds as the destination table has them) into a new native file in the temporary folder and
// returns its owner. For any other file: returns an empty owner, and the import opens `path` itself.
// Throws EDatabaseError naming the file and the reason (damaged, no tblCommand, ...); then no copy remains.
TemporarySupplement prepareSupplement(const QString &path);

// The file the import opens for `path`: the copy that `owner` holds, else `path`.
QString supplementFileToOpen(const QString &path, const TemporarySupplement &owner);
