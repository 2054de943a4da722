/*
 * Writes a site's storefront filter files: one CSV per product category with each product's 24
 * filter values, and filter_parameters.csv listing the distinct values seen per category and
 * filter column. FIXFilters asks for confirmation, opens a working connection and calls
 * writeAllFilters. writeAllFilters recovers the export folder, reads every product id, loads the
 * cached readers and runs a FilterFilesExporter over one job. Its FilterPass builds each row with
 * Generate_Filter_line; take mends the row, starts the category's file on that category's first
 * row and appends the row, and finish writes the parameters file from the values kept. The files
 * are committed only when no failure was counted.
 */
#include "export/filter_exporter.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>

#include <QHash>
#include <QSet>

#include "categories/category_reader.h"
#include "common/numbers.h"
#include "common/text_ci.h"
#include "export/export_files.h"
#include "export/export_format.h"
#include "export/export_texts.h"
#include "export/filter_columns.h"
#include "model/caching_catalogue_reader.h"
#include "shell/connection.h"
#include "shell/failure_counting.h"
#include "shell/interaction.h"
#include "shell/site.h"

using namespace Qt::StringLiterals;

namespace exporting {

namespace {

QString progressCaption(const QString& language)
{
    return u":: GENERATE :: Progress windows (Type: Filter :: Site: "_s + language.toUpper() + u')';
}

// Distinct texts (exact), ordered ignoring case; texts equal but for case by code units.
QStringList sorted(const QSet<QString>& distinct)
{
    // For example, {"b", "a", "A"} sorts to "A", "a", "b", because "A" and "a" tie when case is
    // ignored and 'A' has the lower code unit.
    QStringList list(distinct.cbegin(), distinct.cend());
    std::sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        const int folded = QString::compare(a, b, Qt::CaseInsensitive);
        return folded != 0 ? folded < 0 : a < b;
    });
    return list;
}

// A row's values the shop's importer could not read as they are, mended and told as the
// Vatera file does: a "~" or a line break would cut the line, a ";" split a parameter's
// values. Both files get the mended value, so it stays one of the parameter's values.
void mendRow(QStringList& values, const QStringList& header, const QString& id, const QString& language,
             ExportReport& report)
{
    // Each changed value is replaced and reported once, naming its header column and what it held;
    // for example, "12;3" in a filter column is written as "12,3".
    for (qsizetype c = 0; c < values.size(); ++c) {
        const QString value = values.at(c);
        const bool listed = c >= 2; // the SKU and the category are never joined with ";"
        const QString mended = mendedFilterValue(value, listed);
        if (mended == value)
            continue;
        QStringList held;
        if (value.contains(u'~'))
            held.append(u"\"~\""_s);
        if (listed && value.contains(u';'))
            held.append(u"\";\""_s);
        if (value.contains(u'\r') || value.contains(u'\n'))
            held.append(u"a line break"_s);
        report.problems.append(u"Product "_s + id + u" ("_s + language.toUpper() + u", filters): "_s + header.value(c)
                               + u" held "_s + held.join(u" and "_s) + u"; written as \""_s + mended + u'"');
        values[c] = mended;
    }
}

// These are the six columns of filter_parameters.csv, in the order finish fills them.
const QStringList parametersHeader{u"product_type_name"_s, u"parameter_name"_s,       u"parameter_label"_s,
                                   u"parameter_multiselect"_s, u"parameter_type"_s, u"parameter_values"_s};

} // namespace

const QStringList& filterHeader(const QString& language)
{
    static const QStringList huHeader{
        u"product_sku"_s,           u"product_type_name"_s,     u"gyarto"_s,
        u"processzorgyarto"_s,      u"processzortipus"_s,       u"kijelzomeret"_s,
        u"kijelzofelbontas"_s,      u"kijelzotipus"_s,          u"touchscreen"_s,
        u"3dkijelzo"_s,             u"grafikuskartya_nvidia"_s, u"grafikuskartya_amd"_s,
        u"grafikuskartya_intel"_s,  u"merevlemeztipus"_s,       u"merevlemezkapacitas"_s,
        u"merevlemezsebesseg"_s,    u"memoria"_s,               u"optikaimeghajto"_s,
        u"operaciosrendszer"_s,     u"3g"_s,                    u"ujjlenyomatolvaso"_s,
        u"billentyuzetvilagitas"_s, u"szin"_s,                  u"jotallas"_s};
    static const QStringList skHeader{
        u"product_sku"_s,  u"product_type_name"_s, u"vyrobca"_s,   u"proc_vyrobca"_s, u"proc_type"_s,
        u"vel_disp"_s,     u"rozl_disp"_s,         u"disp_type"_s, u"touchscreen"_s,  u"3d_disp"_s,
        u"gcard_nvidia"_s, u"gcard_amd"_s,         u"gcard_intel"_s, u"hdd_type"_s,   u"hdd_kapacita"_s,
        u"hdd_rychl"_s,    u"pamet"_s,             u"odd"_s,       u"os"_s,           u"3g"_s,
        u"odtl_prst"_s,    u"podsv_klav"_s,        u"farba"_s,     u"zaruka"_s};
    // Any code other than HU's, CZ included, gets the SK names; both lists hold 24 names in the
    // same order as the row's values.
    return language == shell::Site::hu.code() ? huHeader : skHeader;
}

QString GetPreHeader(const QString& category, const QString& language)
{
    using Rule = std::pair<const char16_t*, QString>;
    static const Rule hu[] = {
        {u"asztali", u"asztali_"_s}, {u"laptop", u"laptop_"_s}, {u"tablet", u"tablet_"_s}, {u"minden", u"aio_"_s}};
    static const Rule skcz[] = {
        {u"stolne", u"stolne_"_s}, {u"notebook", u"ntb_"_s}, {u"tablet", u"tabl_"_s}, {u"all-in-one", u"aio_"_s}};
    std::span<const Rule> rules;
    // An unknown language code leaves the span empty, which gives an empty prefix.
    if (const std::optional<shell::Site> site = shell::Site::fromCode(language))
        rules = *site == shell::Site::hu ? std::span<const Rule>(hu) : std::span<const Rule>(skcz);
    QString prefix;
    // Every rule is tried with no break, so the last case-insensitive match wins: a HU category
    // "Laptop és tablet" gets "tablet_".
    for (const auto& [word, value] : rules) {
        if (common::containsCI(category, word))
            prefix = value;
    }
    return prefix;
}

QString ChangeNameForSite(const QString& language, const QString& column)
{
    static const QHash<QString, QString> labels{
        {u"gyarto"_s, u"Gyártó"_s},
        {u"processzorgyarto"_s, u"Processzor (gyártó)"_s},
        {u"processzortipus"_s, u"Processzor (típus)"_s},
        {u"kijelzomeret"_s, u"Kijelzõ (méret)"_s},
        {u"kijelzofelbontas"_s, u"Kijelzõ (felbontás)"_s},
        {u"kijelzotipus"_s, u"Kijelzõ (típus)"_s},
        {u"touchscreen"_s, u"Kijelzõ (TouchScreen)"_s},
        {u"3dkijelzo"_s, u"Kijelzõ (3D)"_s},
        {u"grafikuskartya_nvidia"_s, u"Grafikus Kártya (nVidia)"_s},
        {u"grafikuskartya_amd"_s, u"Grafikus Kártya (AMD)"_s},
        {u"grafikuskartya_intel"_s, u"Grafikus Kártya (Intel)"_s},
        {u"merevlemeztipus"_s, u"Merevlemez (típus)"_s},
        {u"merevlemezkapacitas"_s, u"Merevlemez (kapacitás)"_s},
        {u"merevlemezsebesseg"_s, u"Merevlemez (sebesség)"_s},
        {u"memoria"_s, u"Memória"_s},
        {u"optikaimeghajto"_s, u"Optikai meghajtó"_s},
        {u"operaciosrendszer"_s, u"Operációs rendszer"_s},
        {u"usb"_s, u"USB"_s},
        {u"bluetooth"_s, u"BlueTooth"_s},
        {u"expresscard"_s, u"Express Card"_s},
        {u"3g"_s, u"3G"_s},
        {u"ujjlenyomatolvaso"_s, u"Ujjlenyomat olvasó"_s},
        {u"billentyuzetvilagitas"_s, u"Billentyûzet világítás"_s},
        {u"szin"_s, u"Szín"_s},
        {u"uzemido"_s, u"Üzemidõ"_s},
        {u"jotallas"_s, u"Jótállás"_s},
    };
    // Only HU labels its parameters; other sites, and columns without a label, keep the plain
    // column name.
    if (language != shell::Site::hu.code())
        return column;
    return labels.value(column, column);
}

QString filterFileName(const QString& category)
{
    QString name = category;
    for (QChar& c : name) {
        // Slashes, backslashes and control characters become '_', so "Laptop/Notebook" is written
        // as filter_Laptop_Notebook.csv; every other character is kept.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            c = u'_';
    }
    return u"filter_"_s + name + u".csv"_s;
}

QString mendedFilterValue(const QString& value, bool listed)
{
    QString mended = value;
    mended.replace(u'~', u'-');
    // CRLF is replaced before lone CR and LF, so it becomes one space rather than two.
    mended.replace(u"\r\n"_s, u" "_s);
    mended.replace(u'\r', u' ');
    mended.replace(u'\n', u' ');
    // ';' is changed only in listed columns, because finish joins each column's distinct values
    // with ';'.
    if (listed)
        mended.replace(u';', u',');
    return mended;
}

namespace {

// The filter rows of a site as a pass makes them: each row goes into its category's file
// as it is taken; of the products only the distinct values per category and column are
// kept, for filter_parameters.csv at the end.
class FilterPass final : public KindPass {
public:
    explicit FilterPass(ExportJob& job)
        : m_job(job), m_caption(progressCaption(job.language)), m_header(filterHeader(job.language)),
          m_progress(job.io.progress(m_caption))
    {
        // The bar runs from 0 to 100 over the rows, and finish sets it back to 0 for the
        // parameters file.
        m_progress->setRange(0, 100);
        m_progress->setValue(0);
        m_progress->log(u"Export starting.."_s);
    }

    std::any make(LineSources& sources, qsizetype index) override
    {
        // Only builds the row, reading nothing of the pass except m_job's ids and language;
        // writing and the kept values are left to take.
        return Generate_Filter_line(sources.reader, sources.categories, m_job.ids.at(index), m_job.language);
    }

    void take(qsizetype index, std::any& made) override
    {
        FilterRow& row = std::any_cast<FilterRow&>(made);
        const QString& language = m_job.language;
        const QString& id = m_job.ids.at(index);
        const qsizetype count = m_job.ids.size();
        const qsizetype n = index + 1;
        // The percentage is rounded half to even: with 3 ids, index 0 shows 33 and index 1 shows
        // 67 (from 66.67).
        m_progress->setValue(int(common::roundHalfEven(double(n) / double(count) * 100.0)));
        m_progress->setCaption(m_caption + u' ' + QString::number(n) + u" of "_s + QString::number(count));
        m_progress->log(u"Creating filters for product With ID: "_s + id);
        // Written with the values left empty; the product keeps its marker until fixed.
        if (!row.shortRecords.isEmpty())
            m_job.report.fail(id, u"Product "_s + id + u" ("_s + language.toUpper() + u", filters): too few items in "_s
                                      + row.shortRecords.join(u", "_s) + u"; left empty"_s);
        // Mending happens before the category is read, so the map key and the file name use the
        // mended text.
        mendRow(row.values, m_header, id, language, m_job.report);
        const QString category = row.values.at(1);
        auto found = m_files.find(category);
        // A category's file is started on its first row with the header, and each name from column
        // 2 on gets the category's prefix; for example, HU laptop rows get "laptop_memoria".
        if (found == m_files.end()) {
            m_progress->log(u"Exporting filters for category: "_s + category);
            const QString prefix = GetPreHeader(category, language);
            QStringList titles = m_header;
            for (qsizetype c = 2; c < titles.size(); ++c)
                titles[c] = prefix + titles.at(c);
            const QString file = filterFileName(category);
            m_job.files.start(language, file, storefrontLine(titles));
            // There is one value set per header column; sets 0 and 1 stay empty because only
            // columns 2 and up are collected.
            found = m_files.insert(category, {file, QList<QSet<QString>>(m_header.size())});
        }
        for (qsizetype c = 2; c < m_header.size(); ++c)
            found->values[c].insert(row.values.at(c));
        m_job.files.append(language, found->file, ExportFiles::encode(storefrontLine(row.values)));
    }

    void finish() override
    {
        const QString& language = m_job.language;
        // The categories are sorted so that the parameters file has a fixed order, whatever the
        // hash order is.
        const QStringList categories = sorted(QSet<QString>(m_files.keyBegin(), m_files.keyEnd()));
        m_progress->setValue(0);
        m_progress->log(u"Exporting filter parameters..."_s);
        m_progress->log(u"Exporting header..."_s);
        const QString parameters = u"filter_parameters.csv"_s;
        m_job.files.start(language, parameters, storefrontLine(parametersHeader));
        m_progress->log(u"Exporting data..."_s);
        for (const QString& category : categories) {
            const QString prefix = GetPreHeader(category, language);
            // This lookup cannot insert anything, since every name comes from m_files' own keys.
            const CategoryFile& kept = m_files[category];
            // Each category gets one line per filter column: the category, the prefixed column
            // name, the label, the fixed "Y" and "S", and the sorted distinct values joined with
            // ';'.
            for (qsizetype c = 2; c < m_header.size(); ++c) {
                // An empty value takes part: sorting first, it leaves a leading ";".
                const QStringList line{category, prefix + m_header.at(c), ChangeNameForSite(language, m_header.at(c)),
                                       u"Y"_s, u"S"_s, sorted(kept.values.at(c)).join(u';')};
                m_job.files.append(language, parameters, ExportFiles::encode(storefrontLine(line)));
            }
        }
    }

private:
    struct CategoryFile {
        QString file;
        QList<QSet<QString>> values; // by column
    };
    ExportJob& m_job;
    const QString m_caption;
    // This refers to one of filterHeader's static lists, which outlive the pass.
    const QStringList& m_header;
    std::unique_ptr<shell::Progress> m_progress;
    // Keyed by the mended category text, this keeps each category's file name and distinct values
    // until finish.
    QHash<QString, CategoryFile> m_files;
};

} // namespace

std::unique_ptr<KindPass> FilterFilesExporter::startPass(ExportJob& job)
{
    // With no ids nothing is made and no progress window opens.
    if (job.ids.isEmpty())
        return nullptr;
    return std::make_unique<FilterPass>(job);
}

void Generate_FILTER(ExportJob& job)
{
    FilterFilesExporter().run(job);
}

namespace {

void writeAllFilters(shell::Connection& connection, shell::FailureCountingInteraction& io, const QString& language,
                     const QString& exportRoot, FixFiltersOutcome& outcome)
{
    QStringList recoveryErrors;
    // The export folder is recovered before anything is read, and any error it reports ends the
    // run before the database is queried.
    ExportFiles::recover(exportRoot, &recoveryErrors);
    if (!recoveryErrors.isEmpty()) {
        io.message(u"The export folder cannot be used: "_s + recoveryErrors.join(u"; "_s));
        return;
    }
    shell::Query query(connection);
    if (!shell::RunQuery(io, query, u"SELECT id FROM laptop_adatbazis ORDER BY id ASC;"_s))
        return;
    QStringList ids;
    // This collects every product id in ascending order, and that order is the job's index order.
    while (query.next())
        ids.append(query.text(0));

    model::CachingCatalogueReader reader(connection, io);
    categories::CachedCategoryReader categories(connection, io);
    // Loading stops at the first step that returns false, and any failure counted while loading
    // also ends the run before a file is touched.
    if (!reader.loadDictionary() || !reader.loadProducts() || !categories.load() || io.failures() > 0) {
        io.message(texts::readFailed);
        return;
    }
    ExportFiles files(exportRoot);
    ExportReport report;
    LineSources sources{reader, categories, {}, false};
    ExportJob job{language, ids, true, sources, files, report, io, connection.settings().server,
                  [&io] { return io.failures(); }};
    Generate_FILTER(job);
    // Any failure counted during the export discards every file of the run instead of committing
    // part of it.
    if (io.failures() > 0) {
        files.discard();
        io.message(texts::statementsFailed);
        return;
    }
    // When the commit fails the earlier files stay in place and outcome.written is not filled.
    if (!files.commit()) {
        io.message(u"The export files were not written; the previous ones are kept:\r"_s
                   + GenerateOutputMessageFromList(files.errors()));
        return;
    }
    outcome.written = files.written();
    // Mended values and short records are reported only after the files have been committed.
    if (!report.problems.isEmpty())
        io.message(GenerateOutputMessageFromList(report.problems));
}

} // namespace

FixFiltersOutcome FIXFilters(const shell::Connection& main, shell::Interaction& io, const QString& language,
                             const QString& exportRoot)
{
    FixFiltersOutcome outcome;
    // Declining returns the outcome as constructed, without the closing message.
    if (!io.confirm(u"Do you really want to start a Filter fix for site: "_s + language + u'?'))
        return outcome;
    outcome.confirmed = true;
    // Failures reported through this wrapper are counted for writeAllFilters to check; the
    // connection error below goes to io directly.
    shell::FailureCountingInteraction counting(io);
    const std::unique_ptr<shell::Connection> connection = main.openWorkingConnection();
    if (!connection || !connection->isConnected())
        io.queryError(u"Could not connect to server"_s, connection ? connection->errorText() : QString());
    else
        writeAllFilters(*connection, counting, language, exportRoot, outcome);
    // This is shown for every confirmed run, whether or not any files were written.
    io.message(u"Finished: FIXFilters for site: "_s + language);
    return outcome;
}

} // namespace exporting
