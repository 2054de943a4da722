/*
 * Checks the table of file kinds that the run, the menu and the command line share. Each line must
 * have its own kind and command-line name, must be found again by name and by kind at its own
 * address, and must have an exporter of its own kind that the standard registry offers. The tests
 * also check each site's feeds in run order and the note for a feed asked for without its site.
 */
#include <QSet>

#include <gtest/gtest.h>

#include "export/exporter.h"
#include "export/file_kinds.h"

using namespace Qt::StringLiterals;
using exporting::FileKind;

namespace {

// One line per kind: the run, the menu and the command line read the same table.
TEST(FileKinds, EveryKindHasOneLineWithItsOwnNameAndAnExporter)
{
    QSet<int> kinds;
    QSet<QString> names;
    for (const exporting::FileKindInfo& info : exporting::fileKinds()) {
        EXPECT_FALSE(kinds.contains(int(info.kind))) << info.cliName.toStdString();
        kinds.insert(int(info.kind));
        EXPECT_FALSE(names.contains(info.cliName)) << info.cliName.toStdString();
        names.insert(info.cliName);
        EXPECT_EQ(exporting::fileKindNamed(info.cliName), &info);
        EXPECT_EQ(&exporting::fileKind(info.kind), &info);
        EXPECT_EQ(info.exporter()->kind(), info.kind) << info.cliName.toStdString();
        EXPECT_TRUE(exporting::ExporterRegistry::standard().offers(info.kind)) << info.cliName.toStdString();
        // A feed belongs to a site and is ticked in the menu's search sites.
        if (info.feed) {
            EXPECT_FALSE(info.site.isEmpty()) << info.cliName.toStdString();
            EXPECT_TRUE(info.menuEntry.startsWith(u"Export Search Sites/"_s)) << info.cliName.toStdString();
        }
    }
    // With every kind distinct, this count means the table has exactly int(FileKind::Heureka) + 1
    // lines.
    EXPECT_EQ(kinds.size(), int(FileKind::Heureka) + 1);
    // Lookup by name is case-sensitive: heurekA finds nothing.
    EXPECT_EQ(exporting::fileKindNamed(u"heurekA"_s), nullptr);
}

TEST(FileKinds, FeedsComeInTheRunsOrderPerSite)
{
    EXPECT_EQ(exporting::feedsOf(u"hu"_s), (QList<FileKind>{FileKind::Arukereso, FileKind::Argep, FileKind::ShopMania,
                                                            FileKind::Olcsobbat, FileKind::Grando, FileKind::Vatera}));
    EXPECT_EQ(exporting::feedsOf(u"sk"_s), QList<FileKind>{FileKind::Heureka});
    // A site with no feeds gives an empty list.
    EXPECT_TRUE(exporting::feedsOf(u"cz"_s).isEmpty());
    EXPECT_EQ(exporting::feedWithoutSiteNote(FileKind::Grando),
              u"grando.xml: not written: the HU feeds are written with the HU site only"_s);
}

} // namespace
