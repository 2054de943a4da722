/*
 * Extracts the csv members of a supplier's zip archive into a folder, gathering each refusal or
 * failure as text instead of stopping. unpackInto walks the members in archive order and fills the
 * outcome. unpackCsvMembers wraps it and, when asked, deletes the archive afterwards, whatever the
 * extraction gave.
 */
#include "import/supplier_archive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/text_ci.h"
#include "workbook/zip_archive.h"

using namespace Qt::StringLiterals;

namespace import {

namespace {

void unpackInto(const QString& zipPath, const QString& destDir, const UnpackLimits& limits, UnpackOutcome& outcome)
{
    if (!QFileInfo::exists(zipPath)) {
        outcome.problems.append(QDir::toNativeSeparators(zipPath) + u" does not exist"_s);
        return;
    }
    QString error;
    const std::unique_ptr<workbook::ZipArchive> archive = workbook::ZipArchive::open(zipPath, &error);
    if (!archive) {
        outcome.problems.append(error);
        return;
    }
    const QDir dir(destDir);
    for (const workbook::ZipMember& member : archive->members()) {
        // The name match ignores case and looks anywhere in the path, so "CSV/prices.txt"
        // qualifies too. Names ending in '/' are folders and are skipped.
        if (!common::containsCI(member.name, u"csv") || member.name.endsWith(u'/'))
            continue;
        if (workbook::ZipArchive::isUnsafeName(member.name)) {
            outcome.problems.append(u"\""_s + member.name
                                    + u"\" would be written outside the destination folder; it was not extracted"_s);
            continue;
        }
        // With the defaults, a 1 MiB packed member gets max(64 MiB, 200 MiB) = 200 MiB, under the
        // 1 GiB cap, so the ratio limit applies. A 10 MiB member gets 2000 MiB, above the cap, so
        // 1 GiB applies.
        const qint64 ratioLimit = std::max(limits.ratioFloor, member.compressedSize * limits.maxRatio);
        // With a negative packed size only maxBytes applies.
        const bool ratioBinds = member.compressedSize >= 0 && ratioLimit < limits.maxBytes;
        const qint64 limit = ratioBinds ? ratioLimit : limits.maxBytes;
        const QString target = dir.filePath(member.name);
        if (!QFileInfo(target).dir().exists() && !QDir().mkpath(QFileInfo(target).path())) {
            outcome.problems.append(QDir::toNativeSeparators(QFileInfo(target).path()) + u" cannot be made"_s);
            continue;
        }
        if (!archive->extract(member, target, limit, &error)) {
            // The message is reworded to name the ratio only when the ratio limit was the one
            // passed to extract.
            if (ratioBinds && error.contains(u"inflates to more than"_s))
                error = u"\""_s + member.name + u"\" inflates to more than %1 times its packed size; it was not extracted"_s
                                                  .arg(limits.maxRatio);
            outcome.problems.append(error);
            continue;
        }
        outcome.extracted.append(target);
        // path keeps the last member that succeeded, so a later failure does not clear it.
        outcome.path = target;
    }
}

} // namespace

UnpackOutcome unpackCsvMembers(const QString& zipPath, const QString& destDir, bool deleteAfter,
                               const UnpackLimits& limits)
{
    UnpackOutcome outcome;
    unpackInto(zipPath, destDir, limits, outcome);
    if (deleteAfter && QFileInfo::exists(zipPath) && !QFile::remove(zipPath))
        outcome.problems.append(QDir::toNativeSeparators(zipPath) + u" cannot be deleted"_s);
    return outcome;
}

} // namespace import
