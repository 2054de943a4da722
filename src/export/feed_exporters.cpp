/*
 * Builds each price-comparison feed as a KindPass. Every exporter's startPass opens its output (a
 * CSV or XML file, or a workbook), registers the check that validates it, and hands FeedPass a row
 * maker and a sink. FeedPass first works out which products the feed lists. Then make turns one
 * product into a FeedRow: skipped, left out with a reason, or values ready to write. The pass's
 * take callback goes through these rows in list order: it moves the progress window, reports
 * faults and notes, and writes the row. finish runs the feed's closing step with the count of rows
 * written: the XML tail and its check, or the workbook commit, its check and the converter run
 * once the files are placed.
 */
#include "export/feed_exporters.h"

#include <functional>
#include <utility>
#include <vector>

#include <QElapsedTimer>

#include "common/numbers.h"
#include "common/text.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "export/feed_check.h"
#include "export/feed_converter.h"
#include "export/feed_generators.h"
#include "export/generation_threads.h"
#include "export/grando_generators.h"
#include "export/heureka_generators.h"
#include "export/vatera_generators.h"
#include "model/catalogue_reader.h"
#include "shell/app_state.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

// The feeds' gross price, made once per product and site for all the feeds of a pass; a
// price that failed is made again by each feed, with whatever it tells.
pricing::PriceResult feedPrice(LineSources& sources, const QString& id, const QString& site)
{
    // made is set only when sharedText runs the maker in this call; only then does price hold the
    // full result, error included.
    bool made = false;
    pricing::PriceResult price;
    const QString kept = sharedText(sources, u"feed price"_s, id, site, [&] {
        made = true;
        price = Generate_Arukereso_price(sources.reader, id, site);
        return price.ok() ? price.text : QString();
    });
    if (made)
        return price;
    // A non-empty kept text comes from an earlier successful make for the same product and site,
    // so it is returned as a price with nothing in its second member.
    if (!kept.isEmpty())
        return {kept, {}};
    // Empty kept text means the shared make gave no price, because the maker stores an empty
    // string on failure. The price is made again so that this feed gets the error text to report.
    return Generate_Arukereso_price(sources.reader, id, site);
}

// One feed's settings for FeedPass. skipGrandoOnly and linksProductPage default to true, so the
// aggregate initialisations in the exporters that stop after the file name keep both checks.
struct FeedRun {
    QString typeWord;     // in the caption; empty: fixedCaption instead
    QString fixedCaption;
    // When set, a product whose "published" field is not true gets position -1 and is neither made
    // nor taken.
    bool publishedOnly = false;
    QString startLog;
    QString productLog;   // followed by the id
    QString file;         // for the reports
    // When set, products that IsOnlyForGrando reports are marked grandoOnly. take then logs,
    // reports and writes nothing for them.
    bool skipGrandoOnly = true;
    // When set, slugFault is checked first, and a product with a faulty slug is left out before
    // its price is made.
    bool linksProductPage = true; // its rows hold the product page's address (the slug)
};

// What a feed makes of one product: its values, or why it is left out, and what was
// changed on the way (told in the run's report).
struct MadeRow {
    // Not explicit, so a RowMaker lambda that returns a QStringList converts to a MadeRow with no
    // error and no notes.
    MadeRow(QStringList values = {}) : values(std::move(values)) {}
    QStringList values;
    QString error;
    QStringList notes;
};

// The outcome of make for one product, read back by take. Default-constructed, it means the
// product is not listed.
struct FeedRow {
    bool grandoOnly = false;
    // Holds a slug fault, a price error or the row maker's own error, whichever stopped the row.
    QString priceError; // not empty: left out
    MadeRow made;
    // Filled only for rows without an error when the sink encodes. made.values is then emptied,
    // because the bytes carry it.
    QByteArray bytes; // the values encoded as the file's lines, when the feed encodes them
};

using RowMaker = std::function<MadeRow(LineSources&, const QString& id, const QString& price)>;
using RowTaker = std::function<void(const QStringList& values)>;
// A row's lines as the file's bytes; made where the row is made.
using RowEncoder = std::function<QByteArray(const QStringList& values)>;
// After the last product, with the rows written.
using FeedFinish = std::function<void(shell::Progress&, qsizetype rows)>;

// Where a feed's rows go: encoded where they are made and appended to folder/file, or
// handed over as values (the workbook).
struct RowSink {
    // When set, rows are encoded in make and appended to folder/file in take. When empty, take
    // must be set, and it receives the values instead.
    RowEncoder encode;
    QString folder;
    RowTaker take = {};
};

// The feeds' common steps: progress window, publish filter, Grando skip, one row per
// product made from the pass's sources, taken in list order.
class FeedPass final : public KindPass {
public:
    // Builds the whole list of positions up front, so make and take can look up any index without
    // touching the catalogue again.
    FeedPass(ExportJob& job, FeedRun feed, RowMaker makeRow, RowSink sink, FeedFinish finish)
        : m_job(job), m_feed(std::move(feed)), m_makeRow(std::move(makeRow)), m_sink(std::move(sink)),
          m_finish(std::move(finish)), m_site(job.language.toUpper())
    {
        // Started here so that the ETA in take counts from the pass's start.
        m_clock.start();
        m_caption = m_feed.typeWord.isEmpty()
            ? m_feed.fixedCaption
            : u":: EXPORT :: Progress windows (Type: "_s + m_feed.typeWord + u" :: Site: "_s + m_site + u')';
        m_progress = job.io.progress(m_caption);
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        // Each product's place among those the feed lists; -1: not published.
        m_positions.reserve(job.ids.size());
        // Example: published flags yes, no, yes give positions 0, -1, 1 and m_count 2. make and
        // take index m_positions by the product's list index, so the callback has to append
        // exactly once per id, in order.
        if (m_feed.publishedOnly) {
            job.sources.reader.productColumn(job.ids, u"published"_s,
                                             [this](qsizetype, const model::FieldsLookup& published) {
                                                 m_positions.append(isPublished(published) ? m_count++ : -1);
                                             });
        } else {
            // With no filter, every product is listed and its position is its index.
            for (qsizetype i = 0; i < job.ids.size(); ++i)
                m_positions.append(m_count++);
        }
        m_progress->log(m_feed.startLog);
    }

    // Turns one product into a FeedRow and writes nothing. Output happens only in take, which
    // keeps the file in list order.
    std::any make(LineSources& sources, qsizetype index) override
    {
        FeedRow row;
        if (m_positions.at(index) < 0)
            return row;
        const QString& id = m_job.ids.at(index);
        // Checks run in order: Grando-only, then the slug, then the price. The first one that
        // fails decides the row, and later steps are not run.
        if (m_feed.skipGrandoOnly && IsOnlyForGrando(sources.reader, id)) {
            row.grandoOnly = true;
        } else if (const QString fault = m_feed.linksProductPage ? slugFault(sources.reader, id) : QString();
                   !fault.isEmpty()) {
            row.priceError = fault; // left out, told as a product without a price is
        } else {
            const pricing::PriceResult price = feedPrice(sources, id, m_job.language);
            row.priceError = price.error;
            if (price.ok()) {
                // The price text goes into the row maker. The maker's error replaces the empty
                // price error, and a non-empty one leaves the row out.
                row.made = m_makeRow(sources, id, price.text);
                row.priceError = row.made.error;
                // std::exchange moves the values into the encoder and leaves made.values empty;
                // write uses only bytes in that case.
                if (row.priceError.isEmpty() && m_sink.encode)
                    row.bytes = m_sink.encode(std::exchange(row.made.values, {}));
            }
        }
        return row;
    }

    // Runs once per product in list order. It reads the FeedRow from make, updates progress and
    // the report, and writes the row unless something left it out.
    void take(qsizetype index, std::any& made) override
    {
        const qsizetype position = m_positions.at(index);
        if (position < 0)
            return;
        // n is the 1-based count of listed products handled so far, and m_count is their total.
        const qsizetype n = position + 1;
        const QString& id = m_job.ids.at(index);
        const FeedRow& row = std::any_cast<const FeedRow&>(made);
        // Example: the 1st of 3 gives 33.33, which rounds to 33; the 3rd of 3 gives 100.
        m_progress->setValue(int(common::roundHalfEven(double(n) / double(m_count) * 100.0)));
        if (!m_feed.typeWord.isEmpty()) {
            const qint64 elapsed = m_clock.elapsed();
            // The time left is scaled from the time so far. Example: the 2nd of 8 after 10 s gives
            // 10 × (8/2 − 1) = 30 s.
            const qint64 remaining = qint64(double(elapsed) * (double(m_count) / double(n) - 1.0));
            m_progress->setCaption(m_caption + u' ' + QString::number(n) + u" of "_s + QString::number(m_count)
                                   + u" | Time elapsed: "_s + elapsedText(elapsed) + u" - ETA: "_s
                                   + elapsedText(remaining));
        }
        // Grando-only rows still move the progress bar and pump the window, but are neither logged
        // nor reported.
        if (!row.grandoOnly) {
            m_progress->log(m_feed.productLog + id);
            if (!row.priceError.isEmpty())
                m_job.report.fail(id, u"Product "_s + id + u" ("_s + m_site + u", "_s + m_feed.file
                                          + u") left out: "_s + row.priceError);
            else
                write(row);
            // Notes are reported whether the row was written or left out.
            for (const QString& note : row.made.notes)
                m_job.report.problems.append(u"Product "_s + id + u" ("_s + m_site + u", "_s + m_feed.file + u"): "_s
                                             + note);
        }
        // Runs for every listed product, so the window stays responsive through long passes.
        m_job.io.pump();
    }

    // m_written counts only rows actually written, so rows left out are not included in the number
    // finish receives.
    void finish() override
    {
        if (m_finish)
            m_finish(*m_progress, m_written);
    }

private:
    // Appends the pre-encoded bytes, or hands the values to the sink's take when there is no
    // encoder.
    void write(const FeedRow& row)
    {
        if (m_sink.encode)
            m_job.files.append(m_sink.folder, m_feed.file, row.bytes);
        else
            m_sink.take(row.made.values);
        ++m_written;
    }

    // A reference: the job must outlive the pass and its finish step. Several finish lambdas also
    // capture the job's parts by reference.
    ExportJob& m_job;
    const FeedRun m_feed;
    const RowMaker m_makeRow;
    const RowSink m_sink;
    const FeedFinish m_finish;
    const QString m_site;
    QString m_caption;
    std::unique_ptr<shell::Progress> m_progress;
    QElapsedTimer m_clock;
    // One entry per product in job.ids. The entry is -1 when the feed does not list the product,
    // or else its place among the listed ones.
    QList<qsizetype> m_positions;
    qsizetype m_count = 0;   // products the feed lists
    qsizetype m_written = 0; // rows written
};

// Leaves finish empty by default, so CSV feeds need no closing step.
std::unique_ptr<KindPass> feedPass(ExportJob& job, FeedRun feed, RowMaker makeRow, RowSink sink,
                                   FeedFinish finish = {})
{
    return std::make_unique<FeedPass>(job, std::move(feed), std::move(makeRow), std::move(sink), std::move(finish));
}

QByteArray csvLine(const QStringList& values)
{
    return ExportFiles::encode(feedCsvLine(values));
}

// Each row as a CSV line of the site's file.
RowSink csvSink(const ExportJob& job)
{
    return {csvLine, job.language};
}

// shown, for example the language + "/arukereso.csv", is the name the check uses in its messages.
// The shape is passed through unchanged.
void checkCsv(ExportJob& job, const QString& language, const QString& name, CsvFeedShape shape)
{
    const QString shown = language + u'/' + name;
    job.files.setCheck(language, name, [shown, shape](const QString& path) {
        return checkCsvFeed(path, shown, shape);
    });
}

// Unlike Generate_Arukereso_manufacturer, this does not trim, so any spaces in the field end up in
// the ShopMania category and the Árgép name.
QString untrimmedMaker(model::CatalogueReader& reader, const QString& id)
{
    const model::FieldsLookup row = reader.productFields(id, {u"gyarto"_s});
    return row.found() ? row.value(0) : QString();
}

// An XML feed written into the folder's file record by record as its rows are made, so
// that no feed is ever held whole; read back, and validated against its schema, before
// the set is placed.
std::unique_ptr<KindPass> xmlFeedPass(ExportJob& job, const FeedRun& feed, const QString& folder,
                                      const QStringList& columns, const RowMaker& makeRow, const QString& savingLog,
                                      const XmlFeedLayout& layout, XmlFeedShape shape)
{
    // With no products, no file is started and no pass runs.
    if (job.ids.isEmpty())
        return nullptr;
    const QStringList head = xmlFeedHead(layout);
    // The first head line is given to start. The remaining lines are appended encoded, before any
    // record.
    job.files.start(folder, feed.file, head.first());
    for (qsizetype i = 1; i < head.size(); ++i)
        job.files.append(folder, feed.file, ExportFiles::encode(head.at(i)));
    // Copied out so that the finish lambda does not need the FeedRun, which FeedPass owns.
    ExportFiles& files = job.files;
    const QString name = feed.file;
    // Captures the layout by reference, so the layout must outlive the pass. argepLayout returns a
    // static.
    const RowEncoder record = [columns, &layout](const QStringList& values) {
        QByteArray bytes;
        for (const QString& line : xmlFeedRecord(layout, columns, values))
            bytes += ExportFiles::encode(line);
        return bytes;
    };
    return feedPass(
        job, feed, makeRow, {record, folder},
        [&files, folder, name, savingLog, &layout, shape](shell::Progress& progress, qsizetype rows) mutable {
            progress.log(savingLog);
            files.append(folder, name, ExportFiles::encode(xmlFeedTail(layout)));
            progress.setValue(100);
            shape.items = rows;
            const QString shown = folder + u'/' + name;
            files.setCheck(folder, name,
                           [shown, shape](const QString& path) { return checkXmlFeed(path, shown, shape); });
        });
}

} // namespace

// The order must match the values of the Árgép RowMaker, because xmlFeedRecord pairs names and
// values by index.
const QStringList& argepColumns()
{
    static const QStringList columns{u"Cikkszám"_s,  u"Terméknév"_s,  u"Termékleírás"_s,   u"Bruttó ár"_s,
                                     u"Fotólink"_s,  u"Terméklink"_s, u"Szállítási idõ"_s, u"Szállítási költség"_s};
    return columns;
}

// Ten names, in the same order as the ten values the Olcsóbbat RowMaker returns; the workbook
// check is also given this list.
const QStringList& olcsobbatColumns()
{
    static const QStringList columns{u"category"_s, u"manufacturer"_s, u"name"_s,       u"id"_s,
                                     u"describe"_s, u"properties"_s,   u"urlsite"_s,    u"urlpicture"_s,
                                     u"grossprice"_s, u"warranty"_s};
    return columns;
}

// Built once, and returned by reference so that xmlFeedPass can capture it.
const XmlFeedLayout& argepLayout()
{
    // The columns the service reads, by their names in row 0; the delivery cost is fixed.
    static const XmlFeedLayout layout{
        u"termeklista"_s, u"termek"_s,
        [](const QString& column, const QString& value) -> std::optional<QString> {
            static const std::pair<QString, QString> elements[] = {
                {u"Cikkszám"_s, u"cikkszam"_s},   {u"Terméknév"_s, u"nev"_s},
                {u"Termékleírás"_s, u"leiras"_s}, {u"Bruttó ár"_s, u"ar"_s},
                {u"Fotólink"_s, u"fotolink"_s},   {u"Terméklink"_s, u"termeklink"_s},
                {u"Szállítási idõ"_s, u"ido"_s},
            };
            // The delivery cost column has no entry here, so its cell is dropped, and the fixed
            // recordEnd line supplies the cost instead.
            for (const auto& [name, element] : elements) {
                if (name == column)
                    return xmlElement(element, element == u"ar"_s ? xmlText(value) : cdataSection(value));
            }
            return std::nullopt;
        },
        {u"\t\t<szallitas>890</szallitas>"_s}};
    return layout;
}

// Row 0 of the table supplies the column names that argepLayout's cell function matches.
QStringList argep2xml(const workbook::Table& table)
{
    return tableFeedXml(table, argepLayout());
}

std::unique_ptr<KindPass> ArukeresoExporter::startPass(ExportJob& job)
{
    const QString name = u"arukereso.csv"_s;
    // An empty list starts no file and returns no pass.
    if (job.ids.isEmpty())
        return nullptr;
    job.files.start(job.language, name,
                    feedCsvLine({u"manufacturer"_s, u"name"_s, u"category"_s, u"product_url"_s, u"price"_s,
                             u"image_url"_s, u"description"_s, u"delivery_time"_s, u"delivery_cost"_s,
                             u"product_number"_s}));
    // The numbers line up with the header above: 10 columns, product_url and image_url at 3 and 5,
    // and price at 4 (counting from 0).
    checkCsv(job, job.language, name, {10, u',', u'"', {3, 5}, {4}});
    const QString site = job.language;
    // The values have to follow the header's column order, because csvLine writes them by
    // position.
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        return QStringList{Generate_Arukereso_manufacturer(reader, id, site),
                           Generate_Arukereso_name(reader, id, site),
                           u"Fõoldal>Számítógép>Notebook"_s,
                           Generate_Arukereso_product_url(sources, id, site),
                           price,
                           Generate_Arukereso_image_url(reader, id, site),
                           Generate_Arukereso_description(sources, id, site),
                           u"1"_s,
                           u"890"_s,
                           Generate_Arukereso_product_number(reader, id, site)};
    };
    // The aggregate sets typeWord, fixedCaption, publishedOnly, the two log texts and the file, in
    // that order. skipGrandoOnly and linksProductPage keep their default of true.
    return feedPass(
        job, {u"ARUKERESO"_s, {}, true, u"Export starting..."_s, u"Exporting To arukereso product With ID: "_s, name},
        row, csvSink(job));
}

std::unique_ptr<KindPass> ShopManiaExporter::startPass(ExportJob& job)
{
    const QString name = u"shopmania.csv"_s;
    if (job.ids.isEmpty())
        return nullptr;
    job.files.start(job.language, name,
                    feedCsvLine({u"id"_s, u"name"_s, u"desc"_s, u"price"_s, u"status"_s, u"category"_s,
                             u"urlpicture"_s, u"urlsite"_s}));
    // These numbers also follow the header: 8 columns, urlpicture and urlsite at 6 and 7, and
    // price at 3.
    checkCsv(job, job.language, name, {8, u',', u'"', {6, 7}, {3}});
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        const QString maker = untrimmedMaker(reader, id);
        // The maker is added as one more level when there is one. Example: maker "X" gives
        // ".../Laptopok/X"; an empty maker leaves the base path.
        QString category = u"Fõoldal/Számítástechnika/Laptopok"_s;
        if (!maker.isEmpty())
            category += u'/' + maker;
        return QStringList{textgen::Generate_product_sku(reader, id, site),
                           Generate_Arukereso_name(reader, id, site),
                           Generate_Arukereso_description(sources, id, site),
                           price,
                           u"elérhetõ"_s,
                           category,
                           Generate_Arukereso_image_url(reader, id, site),
                           feedProductUrl(sources, id, site, u"shopmania"_s)};
    };
    // With an empty typeWord, the caption stays fixed and take shows no counts or ETA.
    return feedPass(job,
                    {{}, u"Progress windows (site export) ..."_s, true, u"Export starting..."_s,
                     u"Exporting To shopmania product With ID: "_s, name},
                    row, csvSink(job));
}

std::unique_ptr<KindPass> ArgepExporter::startPass(ExportJob& job)
{
    // The service is fed from the HU shop whatever site the list came with.
    const QString& folder = shell::Site::hu.code();
    const QString name = u"argep.xml"_s;
    if (job.ids.isEmpty())
        return nullptr;
    // The generators still use the run's own site, even though the file goes to the HU folder.
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        const QString number = Generate_Argep_item_number(reader, id, site);
        const QString maker = untrimmedMaker(reader, id);
        const QString productName = Generate_Arukereso_name(reader, id, site);
        // Example: maker "X" and name "N" give "X N"; with no maker the name stands alone.
        return QStringList{number,
                           maker.isEmpty() ? productName : maker + u' ' + productName,
                           Generate_product_s_desc(reader, id, site),
                           price,
                           Generate_Arukereso_image_url(reader, id, site),
                           feedProductUrl(sources, id, site, u"argep"_s),
                           u"1 munkanap"_s,
                           u"890"_s};
    };
    // publishedOnly is false here, so unpublished products are listed too.
    return xmlFeedPass(job, {u"ARGEP"_s, {}, false, u"Export starting.."_s, u"Exporting argep for product With ID: "_s, name},
               folder, argepColumns(), row, u"Saving Excel..."_s, argepLayout(), xmlFeedKind(XmlFeed::Argep).shape);
}

std::unique_ptr<KindPass> OlcsobbatExporter::startPass(ExportJob& job)
{
    const QString& folder = shell::Site::hu.code();
    const QString name = u"olcsobbat.xlsx"_s;
    if (job.ids.isEmpty())
        return nullptr;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        model::CatalogueReader& reader = sources.reader;
        const model::FieldsLookup type = reader.productFields(id, {u"tipusmegnevezes"_s});
        return QStringList{u"Számítógép/Komplett Számítógépek/Notebook"_s,
                           Generate_Arukereso_manufacturer(reader, id, site),
                           type.found() ? common::trim(type.value(0)) : QString(),
                           textgen::Generate_product_sku(reader, id, site),
                           Generate_Arukereso_name(reader, id, site),
                           QString(),
                           feedProductUrl(sources, id, site, u"olcsobbat"_s),
                           Generate_Arukereso_image_url(reader, id, site),
                           price,
                           Generate_Olcsobbat_warranty(reader, id, site)};
    };
    // Chosen when the pass starts, so the default path is looked up once for the whole run.
    const QString converter = job.converter.isEmpty() ? defaultConverterPath() : job.converter;
    // Rows go into the workbook as they are made (the writer keeps constant memory).
    const QString path = job.files.startWhole(folder, name);
    if (path.isEmpty())
        return nullptr;
    // Shared between the row sink and the finish step. writing turns false at the first failed
    // appendRow and stays false, because the && then skips any further appends.
    struct Workbook {
        explicit Workbook(const QString& path) : writer(path) {}
        workbook::WorkbookWriter writer;
        bool writing = true;
    };
    auto book = std::make_shared<Workbook>(path);
    QString error;
    // The error text from open is preferred; appendRow reports only through writer.error().
    if (!book->writer.open(&error) || !book->writer.appendRow(olcsobbatColumns())) {
        job.files.failWhole(folder, name, error.isEmpty() ? book->writer.error() : error);
        return nullptr;
    }
    return feedPass(
        job,
        {{}, u"Progress windows (filter export) ..."_s, false, u"Export starting.."_s,
         u"Exporting olcsobbat for product With ID: "_s, name},
        row,
        {{}, {}, [book](const QStringList& values) { book->writing = book->writing && book->writer.appendRow(values); }},
        [book, &job, folder, name, converter](shell::Progress& progress, qsizetype rows) {
            progress.log(u"Saving Excel..."_s);
            QString error;
            // A failure during the rows is read from writer.error(); a failure in commit comes
            // back through error.
            if (!book->writing || !book->writer.commit(&error)) {
                job.files.failWhole(folder, name, book->writing ? error : book->writer.error());
                return;
            }
            progress.setValue(100);
            const QString shown = folder + u'/' + name;
            // Escaped characters read back as themselves; a cut cell lost text.
            for (const QString& cell : book->writer.cutCells())
                job.report.problems.append(shown + u": cut at the cell limit of 32,767 characters: "_s + cell);
            // Matches olcsobbatColumns: urlsite and urlpicture at 6 and 7, and grossprice at 8.
            const WorkbookFeedShape shape{olcsobbatColumns(), rows, {6, 7}, {8}};
            job.files.setCheck(folder, name,
                               [shown, shape](const QString& staged) { return checkWorkbookFeed(staged, shown, shape); });
            // The converter reads the workbook where the run leaves it: once the set is in place.
            progress.log(u"Converting..."_s);
            shell::Interaction& io = job.io;
            ExportReport& report = job.report;
            // Runs the converter on the placed workbook's path, in its own progress window.
            job.files.whenPlaced(folder, name, [&io, &report, converter](const QString& workbookPath) {
                const std::unique_ptr<shell::Progress> converting =
                    io.progress(u"Progress windows (filter export) ..."_s);
                converting->log(u"Converting..."_s);
                const ConverterOutcome outcome =
                    runConverter(converter, {workbookPath, shell::appState().applicationpath, u"olcsobbat"_s}, io);
                // A missing converter is only shown to the user. Any other failed outcome goes
                // into the report's feed failures, and the workbook is kept in both cases.
                if (outcome.kind == ConverterOutcome::Missing)
                    io.message(outcome.message + u": "_s + workbookPath + u" is left as it is."_s);
                else if (outcome.kind != ConverterOutcome::Done)
                    report.feedFailures.append(outcome.message + u"; "_s + workbookPath + u" is kept."_s);
            });
        });
}

std::unique_ptr<KindPass> GrandoExporter::startPass(ExportJob& job)
{
    // The service is fed from the HU shop whatever site the list came with.
    const QString& folder = shell::Site::hu.code();
    const QString name = u"grando.xml"_s;
    if (job.ids.isEmpty())
        return nullptr;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        // A line error becomes made.error, and take reports the product as left out for that
        // reason.
        GrandoLine line = Generate_Grando_line(sources, id, site, price);
        MadeRow made(std::move(line.values));
        made.error = line.error;
        return made;
    };
    FeedRun feed{u"GRANDO"_s, {}, true, u"Export starting.."_s, u"Exporting grando for product With ID: "_s, name};
    feed.skipGrandoOnly = false; // its own products are listed under their serial
    return xmlFeedPass(job, feed, folder, grandoColumns(), row, u"Saving XML..."_s, grandoLayout(),
               xmlFeedKind(XmlFeed::Grando).shape);
}

std::unique_ptr<KindPass> HeurekaExporter::startPass(ExportJob& job)
{
    // Heureka's file goes to the SK folder, whatever the run's language.
    const QString& folder = shell::Site::sk.code();
    const QString name = u"heureka.xml"_s;
    if (job.ids.isEmpty())
        return nullptr;
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        HeurekaLine line = Generate_HeurekaSK_line(sources, id, site, price);
        MadeRow made(std::move(line.values));
        // The notes from the line are reported by take, whether or not the row is written.
        made.notes = std::move(line.notes);
        return made;
    };
    FeedRun feed{u"HEUREKA"_s, {}, true, u"Export starting.."_s, u"Exporting Heureka_SK for product With ID: "_s,
                  name};
    // The products kept for Grando are listed too, with the shop's address as their page.
    feed.skipGrandoOnly = false;
    return xmlFeedPass(job, feed, folder, heurekaColumns(), row, u"Saving XML..."_s, heurekaLayout(),
               xmlFeedKind(XmlFeed::Heureka).shape);
}

std::unique_ptr<KindPass> VateraExporter::startPass(ExportJob& job)
{
    const QString name = u"vatera.csv"_s;
    if (job.ids.isEmpty())
        return nullptr;
    // The file has no header line, and every row is checked against the shape given to
    // checkVateraFeed.
    job.files.startWithoutHeader(job.language, name);
    const QString shown = job.language + u'/' + name;
    job.files.setCheck(job.language, name, [shown](const QString& path) {
        return checkVateraFeed(path, shown, {vateraFieldCount, {19, 20, 21, 22}, {4, 5, 6}});
    });
    const QString site = job.language;
    const RowMaker row = [site](LineSources& sources, const QString& id, const QString& price) {
        VateraLine line = Generate_Vatera_line(sources, id, site, price);
        MadeRow made(std::move(line.fields));
        made.notes = std::move(line.notes);
        return made;
    };
    FeedRun feed{u"VATERA"_s, {}, true, u"Export starting..."_s, u"Exporting To VATERA product With ID: "_s, name};
    feed.linksProductPage = false; // no page address among its fields
    // Fields are joined with ';' exactly as they are. The rows go to the run's language folder.
    return feedPass(job, feed, row,
                    {[](const QStringList& values) { return ExportFiles::encode(values.join(u';')); }, site});
}

} // namespace exporting
