// The change list of a run: every file that lists products (the product files and the
// feeds) against the file it replaced, read where the run leaves it until the commit.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "export/change_list.h"
#include "export/export_driver.h"
#include "export/export_texts.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"
#include "textgen/description_golden.h"

using namespace Qt::StringLiterals;
using exporting::ProductChange;

namespace {

// Phrases the fixture has no translation for are given one, as staff would.
class TranslatingInteraction : public testing_support::ScriptedInteraction {
public:
    std::optional<QString> askText(const QString& title, const QString& prompt, const QString& initial) override
    {
        ScriptedInteraction::answerText(u"T"_s);
        return ScriptedInteraction::askText(title, prompt, initial);
    }
};

class ExportChangesTest : public testing_support::DatabaseSuite<ExportChangesTest> {
protected:
    static void SetUpTestSuite()
    {
        DatabaseSuite::SetUpTestSuite();
        if (!db->ok())
            return;
        description_golden::loadFixture(*db);
        for (const char* file : {"fixture.sql", "feeds.sql", "grando_feeds.sql"})
            ASSERT_TRUE(db->loadFile(testing_support::sourcePath(u"tests/export/fixture/"_s + QLatin1String(file))));
    }

    // Every product of HU and SK into the product files and every feed that is compared.
    // keep: the changes themselves, not only their counts.
    exporting::ExportOutcome exportAll(bool keep = true)
    {
        exporting::ExportOptions options;
        options.keepChanges = keep;
        options.filters = false;
        options.relatedProducts = false;
        options.feeds = {exporting::FileKind::Arukereso, exporting::FileKind::Argep,  exporting::FileKind::ShopMania,
                         exporting::FileKind::Olcsobbat, exporting::FileKind::Grando, exporting::FileKind::Vatera,
                         exporting::FileKind::Heureka};
        io.clear();
        exporting::ExportDriver driver(db->connection(), io, options, out.path());
        exporting::ExportRequest all;
        all.command = exporting::ExportCommand::All;
        exporting::ExportOutcome outcome = driver.run(all);
        EXPECT_TRUE(outcome.filesOk) << outcome.fileErrors.join(u"; "_s).toStdString();
        EXPECT_TRUE(exporting::resolveProductIds(io, db->connection(), outcome.changes.changes));
        return outcome;
    }

    TranslatingInteraction io;
    QTemporaryDir out;
};

// Per file the product ids of its changes of a kind.
QMap<QString, QStringList> idsByFile(const exporting::ChangeList& list, ProductChange::Kind kind)
{
    QMap<QString, QStringList> ids;
    for (const ProductChange& c : list.changes) {
        if (c.kind == kind)
            ids[c.file].append(c.productId);
    }
    return ids;
}

TEST_F(ExportChangesTest, FirstRunAddsAllThenOneRenamedProductChangesInEachFileThatCarriesIt)
{
    const QStringList files{u"hu/products.csv"_s, u"hu/arukereso.csv"_s, u"hu/argep.xml"_s,
                            u"hu/shopmania.csv"_s, u"hu/olcsobbat.xlsx"_s, u"hu/grando.xml"_s,
                            u"hu/vatera.csv"_s,    u"sk/products.csv"_s,   u"sk/heureka.xml"_s};
    // Nothing there before: every product of every file is added, each known by its id.
    const exporting::ExportOutcome first = exportAll();
    EXPECT_EQ(first.changes.files, files);
    EXPECT_EQ(first.changes.failures, QStringList());
    const QMap<QString, QStringList> added = idsByFile(first.changes, ProductChange::Kind::Added);
    EXPECT_EQ(idsByFile(first.changes, ProductChange::Kind::Added).size(), files.size());
    QStringList carrying; // the files that list product 3
    for (const QString& file : files) {
        if (added.value(file).contains(u"3"_s))
            carrying.append(file);
    }
    for (const ProductChange& c : first.changes.changes)
        EXPECT_FALSE(c.productId.isEmpty()) << c.file.toStdString() << ": " << c.key.toStdString() << " has no product";
    for (const QString& file : {u"hu/products.csv"_s, u"hu/arukereso.csv"_s, u"hu/argep.xml"_s, u"hu/olcsobbat.xlsx"_s,
                                u"hu/grando.xml"_s, u"hu/vatera.csv"_s, u"sk/heureka.xml"_s})
        EXPECT_TRUE(carrying.contains(file)) << file.toStdString();
    EXPECT_EQ(exporting::changeSummary(first.changes).first(),
              u"hu/products.csv: "_s + QString::number(added.value(u"hu/products.csv"_s).size())
                  + u" added, 0 removed, 0 changed"_s);

    // The price of product 3: in every file that carries it, it alone changed.
    db->exec(u"UPDATE fix_arak SET fix_ar_hu='149990', fix_ar_sk='539' WHERE fix_product_id=3;"_s);
    const exporting::ExportOutcome repriced = exportAll();
    db->exec(u"UPDATE fix_arak SET fix_ar_hu='159990', fix_ar_sk='549' WHERE fix_product_id=3;"_s);
    EXPECT_EQ(repriced.changes.files, files);
    QStringList changedFiles;
    for (const ProductChange& c : repriced.changes.changes) {
        EXPECT_EQ(c.kind, ProductChange::Kind::Changed) << c.file.toStdString() << ' ' << c.key.toStdString();
        EXPECT_EQ(c.productId, u"3"_s) << c.file.toStdString() << ' ' << c.key.toStdString();
        EXPECT_FALSE(c.fields.isEmpty());
        changedFiles.append(c.file);
    }
    EXPECT_EQ(changedFiles, carrying);
    const QMap<QString, QString> priceFields{
        {u"hu/products.csv"_s, u"price_with_tax"_s}, {u"hu/arukereso.csv"_s, u"price"_s}, {u"hu/argep.xml"_s, u"ar"_s},
        {u"hu/shopmania.csv"_s, u"price"_s},         {u"hu/olcsobbat.xlsx"_s, u"grossprice"_s},
        {u"hu/grando.xml"_s, u"price"_s},     {u"hu/vatera.csv"_s, u"kikialtasi_ar"_s},
        {u"sk/products.csv"_s, u"price_with_tax"_s}, {u"sk/heureka.xml"_s, u"PRICE_VAT"_s}};
    for (const ProductChange& c : repriced.changes.changes)
        EXPECT_TRUE(c.fields.contains(priceFields.value(c.file))) << c.file.toStdString() << ": " << c.fields.join(u';').toStdString();
    // The window's progress log tells the files compared and the summary.
    EXPECT_TRUE(io.transcript().contains(u"progress: "_s + exporting::texts::changesCaption));
    EXPECT_TRUE(io.transcript().contains(u"log: hu/vatera.csv: 0 added, 0 removed, 1 changed"_s))
        << io.transcript().filter(u"log: "_s).join(u'\n').toStdString();

    // Back as it was, counted only: the same files changed, no change held.
    const exporting::ExportOutcome back = exportAll(false);
    EXPECT_TRUE(back.changes.changes.isEmpty());
    EXPECT_EQ(exporting::changeSummary(back.changes), exporting::changeSummary(repriced.changes));
    // The run after it says nothing changed.
    const exporting::ExportOutcome same = exportAll();
    EXPECT_EQ(same.changes.files, files);
    EXPECT_EQ(exporting::changeSummary(same.changes),
              QStringList{u"No product changed in the files this run replaced."_s});
}

// A run whose set is not written (a folder stands where a file goes) replaced nothing
// and compares nothing.
TEST_F(ExportChangesTest, FilesNotReplacedAreNotCompared)
{
    exportAll();
    const QString hu = QDir(out.path()).filePath(u"hu"_s);
    QFile::remove(QDir(hu).filePath(u"shopmania.csv"_s));
    ASSERT_TRUE(QDir(hu).mkdir(u"shopmania.csv"_s));
    exporting::ExportOptions options;
    options.sk = false;
    options.filters = false;
    options.relatedProducts = false;
    options.feeds = {exporting::FileKind::ShopMania};
    exporting::ExportDriver driver(db->connection(), io, options, out.path());
    exporting::ExportRequest all;
    all.command = exporting::ExportCommand::All;
    const exporting::ExportOutcome outcome = driver.run(all);
    EXPECT_FALSE(outcome.filesOk);
    EXPECT_EQ(outcome.changes.files, QStringList());
    EXPECT_EQ(exporting::changeSummary(outcome.changes), QStringList());
}

} // namespace
