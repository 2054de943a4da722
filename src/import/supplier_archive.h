#pragma once

#include <QString>
#include <QStringList>

// Unpacking a supplier's packed price list.
namespace import {

struct UnpackLimits {
    // No member is inflated past this many bytes.
    qint64 maxBytes = qint64(1) << 30;
    // Nor past this many times its packed size, once it is larger than ratioFloor:
    // price lists pack well, but not a thousand to one.
    qint64 maxRatio = 200;
    qint64 ratioFloor = qint64(64) << 20;
};

struct UnpackOutcome {
    QString path;          // the last member extracted; empty when none was
    QStringList extracted; // every member extracted, in archive order
    QStringList problems;  // members refused or not extracted, a missing or broken archive
};

// Extracts every member whose name contains "csv" (any case) into destDir, keeping its
// relative name. A name that would leave destDir (".." or an absolute or drive path) is
// refused, as is a member that inflates past the limits; each is named in problems.
// With deleteAfter the archive is deleted afterwards, also when extraction failed.
UnpackOutcome unpackCsvMembers(const QString& zipPath, const QString& destDir, bool deleteAfter,
                               const UnpackLimits& limits = {});

inline QString UnpackZip(const QString& zipPath, const QString& destDir, bool deleteAfter)
{
    return unpackCsvMembers(zipPath, destDir, deleteAfter).path;
}

} // namespace import
