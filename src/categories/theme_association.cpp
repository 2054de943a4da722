#include "categories/theme_association.h"

#include <algorithm>

#include <QHash>

#include "categories/association_data.h"
#include "categories/association_reports.h"
#include "categories/association_rules.h"
#include "categories/category_sql.h"
#include "textgen/product_sku.h"
#include "model/catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "model/marker_sql.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/row_batches.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

const QString askOneTheme = u"Do you wish to initiate a full scale Category association fix?"_s;
const QString askAllProducts = u"FIX Associations for all products and all categories? (This can take up a very long time)"_s;
const QString askOneProduct = u"FIX Associations for all the categories?"_s;

enum class Verdict { No, Yes, Unreadable, NoRow };

struct Decision {
    Verdict verdict = Verdict::No;
    QString problem;
};

Decision yesNo(bool value)
{
    return {value ? Verdict::Yes : Verdict::No, {}};
}

QString noRowMessage(int theme, const QString& id)
{
    if (theme == 12)
        return u"Can't find product width ID: "_s + id;
    if (theme == 11 || theme == 13 || theme == 14)
        return u"Can't find product with ID: "_s + id;
    return u"Cant find product with ID: "_s + id;
}

// Every theme over a list of products in one pass: each product's themes are decided
// in turn (a later theme sees what the earlier ones decided for the product), and the
// product's changes, with its A marker, are written together, many products per
// statement. What each theme changed is told theme by theme at the end, as if the
// themes had run one after another.
class FixPass {
public:
    FixPass(AssociationData& data, shell::Connection& connection, AssociationObserver& progress,
            const AssociationOptions& options, AssociationOutcome& run)
        : m_data(data), m_connection(connection), m_progress(progress), m_options(options), m_run(run),
          m_io(data.interaction()),
          m_batches(connection, m_io,
                    {category_sql::assignmentInsertKind(), category_sql::assignmentDeleteKind(),
                     model::marker_sql::markerAOnceKind()},
                    options.mayCommit)
    {
        m_batches.setStatementShown([this](const QString& sql) { showQuery(sql); });
    }

    // The themes that can run; the others get an outcome that did not run.
    void prepare(const QList<int>& themes)
    {
        for (int theme : themes) {
            Theme state;
            state.outcome.theme = theme;
            const QString name = themeCategoryName(theme);
            if (const std::optional<QString> themeId = categoryId(name)) {
                if (*themeId == u"-1"_s) {
                    m_io.message(u"Cant find ID for category: "_s + name + u"\r\r"_s + u"Press OK to terminate process"_s);
                } else {
                    state.id = *themeId;
                    state.outcome.ran = true;
                }
            }
            m_themes.append(state);
        }
    }

    void run(const QStringList& productIds)
    {
        m_ids = &productIds;
        for (Theme& theme : m_themes)
            theme.outcome.counters.total = int(productIds.size());
        AssociationCounters shown;
        shown.total = int(productIds.size());
        m_progress.setValue(TotalRow, associationRowValue(shown, TotalRow));
        m_shownRows.insert(TotalRow, associationRowValue(shown, TotalRow));
        m_progress.setStatus(u"Itherating through Products..."_s);
        m_progress.setGauge(0);
        for (qsizetype position = 0; position < productIds.size() && !m_run.stopped; ++position) {
            m_io.pump();
            shown.currentProduct = textgen::Generate_product_sku(m_data.catalogue(), productIds.at(position),
                                                                  shell::Site::hu.languageCode());
            m_progressSku = shown.currentProduct;
            m_progress.setValue(CurrentProductRow, shown.currentProduct);
            m_shownRows.insert(CurrentProductRow, shown.currentProduct);
            m_progress.setGauge(int((position + 1) * 100 / productIds.size()));
            fixProduct(position);
            showCounters();
            shown.processed = int(position + 1);
            m_progress.setValue(ProcessedRow, associationRowValue(shown, ProcessedRow));
            m_shownRows.insert(ProcessedRow, associationRowValue(shown, ProcessedRow));
        }
        if (!m_run.stopped && !m_options.dryRun)
            settle(m_batches.finish());
    }

    // Each theme's changes and counters, in theme order.
    void report(AssociationObserver& observer, int index) const
    {
        const Theme& theme = m_themes.at(index);
        observer.setCaption(u"Association Progress Window ("_s + themeCategoryName(theme.outcome.theme) + u')');
        for (const Logged& change : theme.log)
            observer.changed(m_ids->at(change.position), change.category, change.add);
        // The pass's window already shows what a run of one theme counted.
        const bool shownAlready = index == 0 && m_themes.size() == 1;
        for (int row = 0; row < associationRowCaptions().size(); ++row) {
            const QString value = associationRowValue(theme.outcome.counters, row);
            if (!shownAlready || m_shownRows.value(row) != value)
                observer.setValue(row, value);
        }
    }

    ThemeOutcome outcome(int index) const { return m_themes.at(index).outcome; }
    int themeCount() const { return int(m_themes.size()); }

private:
    struct Change {
        QString category;
        bool add = false;
    };

    struct SubCategoryOf {
        QString name;
        QString id; // "-1": there is no such category
    };

    struct Logged {
        int position; // in the product list
        QString category;
        bool add;
    };

    struct Theme {
        QString id; // the theme's category
        ThemeOutcome outcome;
        QList<Logged> log; // its committed changes in product order, told at the end
    };

    // A product's changes written into the open batch: noted once it is committed.
    struct Written {
        int position;
        QList<std::pair<int, Change>> changes; // theme index, change
    };

    int themeNumber() const { return m_current->outcome.theme; }

    // The pass's window shows the counters of every theme added up (a run of one theme:
    // that theme's own), each row when it changes.
    void showCounters()
    {
        AssociationCounters sum;
        for (const Theme& theme : std::as_const(m_themes)) {
            const AssociationCounters& c = theme.outcome.counters;
            sum.ok += c.ok;
            sum.bad += c.bad;
            sum.fixed += c.fixed;
            sum.addedToA += c.addedToA;
            sum.added += c.added;
            sum.deleted += c.deleted;
            sum.unreadable += c.unreadable;
        }
        for (int row : {OkRow, BadRow, FixedRow, AddedToARow, AddedRow, DeletedRow, UnreadableRow}) {
            const QString value = associationRowValue(sum, row);
            if (m_shownRows.value(row) != value) {
                m_shownRows.insert(row, value);
                m_progress.setValue(row, value);
            }
        }
    }

    // A product's changes are counted as written when they go into the batch, and
    // taken back should the server refuse them.
    void count(const Written& written, int step)
    {
        int lastTheme = -1;
        for (const auto& [t, c] : written.changes) {
            if (t == lastTheme)
                continue; // the theme's sub-category follows its own change
            lastTheme = t;
            AssociationCounters& counters = m_themes[t].outcome.counters;
            (c.add ? counters.added : counters.deleted) += step;
            counters.fixed += step;
            counters.addedToA += step;
        }
    }

    void showQuery(const QString& sql) { m_progress.setQuery(sql); }

    // GetCategoryId, asked once per name in a run.
    std::optional<QString> categoryId(const QString& name)
    {
        if (const auto it = m_categoryIds.constFind(name); it != m_categoryIds.constEnd())
            return *it;
        const std::optional<QString> id =
            GetCategoryId(m_connection, m_io, name, [this](const QString& sql) { showQuery(sql); });
        if (id)
            m_categoryIds.insert(name, *id);
        return id;
    }

    model::FieldsLookup fields(const QString& id, const QStringList& columns)
    {
        return m_data.catalogue().productFields(id, columns);
    }

    Decision mainCategoryIs(const QString& id, const QString& name)
    {
        const std::optional<bool> main = Check_MainCategory(m_data.categoryReader(), id, name);
        if (!main)
            return {Verdict::Unreadable, u"its categories could not be read"_s};
        return yesNo(*main);
    }

    static Decision unreadable(const QString& column, const QString& value)
    {
        return {Verdict::Unreadable, u"the "_s + column + u" record \""_s + value + u"\" cannot be read"_s};
    }

    // Runs check on the column's value; a record it cannot read makes the product
    // unreadable, a no ends the rule.
    template <typename Test>
    static std::optional<Decision> require(const QString& column, const QString& value, Test test)
    {
        const Check result = test(value);
        if (!result)
            return unreadable(column, value);
        if (!*result)
            return yesNo(false);
        return std::nullopt; // go on with the next test
    }

    Decision decide(const QString& id)
    {
        const QString laptop = u"laptop"_s;
        switch (themeNumber()) {
        case 0: {
            const pricing::PriceResult price =
                pricing::Generate_price_with_tax(m_data.catalogue(), id, shell::Site::hu.languageCode(), true, false);
            if (!price.ok())
                return {Verdict::Unreadable, u"its price cannot be calculated"_s};
            if (auto stop = require(u"price"_s, price.text, Check_ProductPrice))
                return *stop;
            return mainCategoryIs(id, laptop);
        }
        case 1:
        case 2: {
            const model::FieldsLookup row = fields(id, {u"operacios_rendszer"_s});
            if (!row.found())
                return failedRead(row);
            if (!Check_OS(themeNumber() == 1 ? u"windows 7"_s : u"windows 8"_s, row.value(0)))
                return yesNo(false);
            return mainCategoryIs(id, laptop);
        }
        case 3: {
            const model::FieldsLookup row =
                fields(id, {u"processzor"_s, u"grafikus_kartya"_s, u"kijelzo"_s, u"tipusmegnevezes"_s});
            if (!row.found())
                return failedRead(row);
            if (!Check_GraphicsMemory(row.value(1)))
                return yesNo(false);
            // A size that cannot be read decides nothing unless the type designation does.
            const Check large = Check_DisplaySize(row.value(2));
            if (!(large && *large) && !Check_TipusMegnevezes(row.value(3))) {
                if (!large)
                    return unreadable(u"kijelzo"_s, row.value(2));
                return yesNo(false);
            }
            if (auto stop = require(u"processzor"_s, row.value(0), Check_CPU))
                return *stop;
            return mainCategoryIs(id, laptop);
        }
        case 4: {
            const model::FieldsLookup row = fields(id, {u"tipus"_s});
            if (!row.found())
                return failedRead(row);
            if (!Check_Color(row.value(0)))
                return yesNo(false);
            return mainCategoryIs(id, laptop);
        }
        case 5:
        case 6:
        case 7: {
            const model::FieldsLookup row = fields(id, {u"processzor"_s});
            if (!row.found())
                return failedRead(row);
            const QString family = themeNumber() == 5 ? u"i3"_s : themeNumber() == 6 ? u"i5"_s : u"i7"_s;
            if (auto stop = require(u"processzor"_s, row.value(0),
                                    [&](const QString& v) { return Check_CPU_i(family, v); }))
                return *stop;
            return mainCategoryIs(id, laptop);
        }
        case 8:
        case 9: {
            const std::optional<bool> implied = m_data.hasImpliedCategory(m_current->id, id);
            if (!implied)
                return {Verdict::Unreadable, u"its categories could not be read"_s};
            return yesNo(*implied);
        }
        case 10:
        case 11:
        case 12:
        case 13: {
            const model::FieldsLookup row = fields(id, {u"kijelzo"_s});
            if (!row.found())
                return failedRead(row);
            const QString display = row.value(0);
            if (themeNumber() == 10) {
                if (auto stop = require(u"kijelzo"_s, display,
                                        [](const QString& v) { return Check_DisplaySize_Between(11, 19, v); }))
                    return *stop;
                return mainCategoryIs(id, laptop);
            }
            if (!Check_Erintokepernyo(display))
                return yesNo(false);
            if (themeNumber() == 12) {
                const std::optional<bool> ultrabook = Check_IfHasCategory(u"Ultrabook"_s, id);
                if (!ultrabook)
                    return {Verdict::Unreadable, u"its categories could not be read"_s};
                if (!*ultrabook)
                    return yesNo(false);
            }
            return mainCategoryIs(id, themeNumber() == 13 ? u"Minden egyben PC - AIO PC"_s : laptop);
        }
        case 14: {
            const model::FieldsLookup row = fields(id, {u"billentyuzet"_s});
            if (!row.found())
                return failedRead(row);
            if (auto stop = require(u"billentyuzet"_s, row.value(0), Check_Billentyuzet))
                return *stop;
            return mainCategoryIs(id, u"tablet"_s);
        }
        default:
            return yesNo(false); // "ismeretlen": nothing belongs to it
        }
    }

    static Decision failedRead(const model::FieldsLookup& row)
    {
        if (row.status == model::Lookup::Status::Missing)
            return {Verdict::NoRow, {}};
        return {Verdict::Unreadable, u"its row could not be read"_s};
    }

    // Check_IfHasCategory; nullopt when a statement failed.
    std::optional<bool> Check_IfHasCategory(const QString& name, const QString& id)
    {
        if (name.isEmpty() || id == u"-1"_s)
            return false;
        const std::optional<QString> category = categoryId(name);
        if (!category)
            return std::nullopt;
        if (*category == u"-1"_s)
            return false;
        return m_data.isAssigned(id, *category);
    }

    // The product's sub-category of the theme (the maker's or the size's); nullopt when
    // the theme has none, the product's field names none, or the lookup failed.
    std::optional<SubCategoryOf> subCategoryOf(const QString& id)
    {
        const SubCategory kind = themeSubCategory(themeNumber());
        if (kind == SubCategory::None)
            return std::nullopt;
        const bool byDisplay = kind == SubCategory::DisplaySize;
        const model::FieldsLookup row = fields(id, {byDisplay ? u"kijelzo"_s : u"gyarto"_s});
        if (!row.found())
            return std::nullopt;
        const QString name = byDisplay ? subCategoryName(themeNumber(), {}, row.value(0))
                                       : subCategoryName(themeNumber(), row.value(0), {});
        if (name.isEmpty())
            return std::nullopt;
        const std::optional<QString> sub = categoryId(name);
        if (!sub)
            return std::nullopt;
        return SubCategoryOf{name, *sub};
    }

    // A product that has, or is given, the theme would have its sub-category: one that
    // does not exist is counted for the run's report on every run it is missing, not
    // only on the run that gives the theme.
    void noteIfMissing(const std::optional<SubCategoryOf>& sub)
    {
        if (sub && sub->id == u"-1"_s)
            ++m_run.missingCategories[sub->name];
    }

    // The maker's or the size's sub-category follows a theme change; it is changed only
    // when it is not already as wanted, so no row is ever doubled.
    std::optional<Change> subCategoryChange(const QString& id, bool add)
    {
        const std::optional<SubCategoryOf> sub = subCategoryOf(id);
        if (add)
            noteIfMissing(sub);
        if (!sub || sub->id == u"-1"_s)
            return std::nullopt;
        const std::optional<bool> assigned = m_data.isAssigned(id, sub->id);
        if (assigned && *assigned != add)
            return Change{sub->id, add};
        return std::nullopt;
    }

    // One theme's verdict on the product: counted, and its changes noted (so the
    // product's later themes see them) and returned.
    QList<Change> decideTheme(const QString& id)
    {
        AssociationCounters& counters = m_current->outcome.counters;
        Decision decision = decide(id);
        if (decision.verdict == Verdict::NoRow) {
            m_io.message(noRowMessage(themeNumber(), id));
            decision.verdict = Verdict::No;
        }
        std::optional<bool> assigned;
        if (decision.verdict != Verdict::Unreadable) {
            assigned = m_data.isAssigned(id, m_current->id);
            if (!assigned)
                decision = {Verdict::Unreadable, u"its categories could not be read"_s};
        }
        if (decision.verdict == Verdict::Unreadable) {
            // A record we cannot read says nothing about the product: leave it as it is.
            ++counters.unreadable;
            m_run.problems.append(id + u" ("_s + themeCategoryName(themeNumber()) + u"): "_s + decision.problem);
            return {};
        }
        const bool belongs = decision.verdict == Verdict::Yes;
        if (belongs == *assigned) {
            if (belongs)
                noteIfMissing(subCategoryOf(id));
            ++counters.ok;
            return {};
        }
        ++counters.bad;
        QList<Change> changes{{m_current->id, belongs}};
        if (const std::optional<Change> sub = subCategoryChange(id, belongs))
            changes.append(*sub);
        for (const Change& c : changes)
            m_data.noteAssignment(id, c.category, c.add);
        return changes;
    }

    void fixProduct(qsizetype position)
    {
        const QString& id = m_ids->at(position);
        Written written{int(position), {}};
        // category -> (before, after), in the order first touched
        QList<std::pair<QString, std::pair<bool, bool>>> touched;
        for (qsizetype t = 0; t < m_themes.size(); ++t) {
            m_current = &m_themes[t];
            if (!m_current->outcome.ran)
                continue;
            m_current->outcome.counters.currentProduct = m_progressSku;
            for (const Change& c : decideTheme(id)) {
                written.changes.append({int(t), c});
                const auto it = std::find_if(touched.begin(), touched.end(),
                                             [&c](const auto& entry) { return entry.first == c.category; });
                if (it == touched.end())
                    touched.append({c.category, {!c.add, c.add}});
                else
                    it->second.second = c.add;
            }
        }
        for (Theme& theme : m_themes) {
            if (theme.outcome.ran)
                theme.outcome.counters.processed = int(position + 1);
        }
        if (written.changes.isEmpty())
            return;
        count(written, 1);
        if (m_options.dryRun) {
            m_waiting.append(written);
            settle(shell::RowBatches::Step::Done); // told as written
            return;
        }
        // Only what differs at the end is written: a category one theme adds and a
        // later one takes away again costs no statement.
        for (const auto& [category, states] : std::as_const(touched)) {
            if (states.first == states.second)
                continue;
            if (states.second)
                m_batches.add(InsertRows, category_sql::assignmentInsertRow(id, category));
            else
                m_batches.add(DeleteRows, category_sql::assignmentDeleteRow(id, category));
        }
        if (!m_data.knownMarked(id))
            m_batches.add(MarkerRows, model::marker_sql::markerAOnceRow(id));
        m_waiting.append(written);
        settle(m_batches.endProduct(position));
    }

    // What a batch did to the products waiting in it: once committed their changes are
    // counted and kept for the report; a product the server refused is left as it was;
    // a lost batch stops the run.
    void settle(shell::RowBatches::Step step)
    {
        switch (step) {
        case shell::RowBatches::Step::Done: {
            if (m_batches.pending() > 0)
                return;
            const QList<qint64> refused = m_batches.takeRefused();
            m_batches.takeCommitted();
            for (const Written& written : std::as_const(m_waiting)) {
                const QString& id = m_ids->at(written.position);
                if (refused.contains(written.position)) {
                    for (auto it = written.changes.crbegin(); it != written.changes.crend(); ++it)
                        m_data.noteAssignment(id, it->second.category, !it->second.add);
                    count(written, -1);
                    continue;
                }
                for (const auto& [t, c] : written.changes)
                    m_themes[t].log.append({written.position, c.category, c.add});
                m_data.noteMarked(id);
            }
            m_waiting.clear();
            return;
        }
        case shell::RowBatches::Step::Refused:
            lose(QString(), shell::catalogueLockLostText());
            return;
        case shell::RowBatches::Step::Failed:
            lose(u"COMMIT;"_s, m_batches.errorText());
            return;
        }
    }

    void lose(const QString& sql, const QString& why)
    {
        m_run.stopped = true;
        QString text = why;
        if (m_waiting.size() > 1)
            text += u"\r"_s + QString::number(m_waiting.size()) + u" products' changes were not written."_s;
        shell::Exception_Found(m_io, sql, text);
        m_waiting.clear();
    }

    enum RowKind { InsertRows, DeleteRows, MarkerRows };

    AssociationData& m_data;
    shell::Connection& m_connection;
    AssociationObserver& m_progress;
    const AssociationOptions& m_options;
    AssociationOutcome& m_run;
    shell::Interaction& m_io;
    const QStringList* m_ids = nullptr;
    QList<Theme> m_themes;
    Theme* m_current = nullptr;
    QString m_progressSku;
    QHash<int, QString> m_shownRows; // what the pass's window shows
    QHash<QString, QString> m_categoryIds;
    shell::RowBatches m_batches;
    QList<Written> m_waiting;
};

} // namespace

AssociationOutcome fixAssociations(const QList<int>& themes, const QStringList& productIds,
                                   shell::Connection& mainConnection, shell::Interaction& io,
                                   const ObserverFactory& observers, const AssociationOptions& options)
{
    AssociationOutcome outcome;
    if (themes.isEmpty())
        return outcome;
    std::optional<shell::CatalogueLock> lock;
    AssociationOptions runOptions = options;
    if (!options.dryRun) {
        lock.emplace(mainConnection, shell::CatalogueWriter::Fix);
        if (!lock->isHeld()) {
            outcome.refused = lock->refusal();
            io.message(outcome.refused);
            return outcome;
        }
        runOptions.mayCommit = [&lock, &options] {
            return lock->stillHeld() && (!options.mayCommit || options.mayCommit());
        };
    }
    // The first theme's window tells about connecting and reading.
    std::unique_ptr<AssociationObserver> first = observers();
    initialiseObserver(*first);
    const std::unique_ptr<shell::Connection> connection = mainConnection.openWorkingConnection();
    if (!connection || !connection->isConnected())
        return outcome;
    outcome.connected = true;

    std::unique_ptr<AssociationData> data;
    QStringList ids = productIds;
    if (productIds.isEmpty()) {
        first->setStatus(u"Getting list of products"_s);
        auto loaded = std::make_unique<LoadedAssociationData>(*connection, io);
        if (!loaded->load())
            return outcome;
        ids = *loaded->productIds();
        data = std::move(loaded);
    } else {
        data = std::make_unique<LiveAssociationData>(*connection, io);
    }
    first->setValue(TotalRow, QString::number(ids.size()));
    first->setGauge(100);

    FixPass pass(*data, *connection, *first, runOptions, outcome);
    data->setStatementShown([observer = first.get()](const QString& sql) { observer->setQuery(sql); });
    pass.prepare(themes);
    pass.run(ids);
    data->setStatementShown({});
    // Each theme told in a window of its own, in turn, as if it had run alone.
    for (int i = 0; i < pass.themeCount(); ++i) {
        std::unique_ptr<AssociationObserver> observer = i == 0 ? std::move(first) : observers();
        if (i > 0)
            initialiseObserver(*observer);
        pass.report(*observer, i);
        outcome.themes.append(pass.outcome(i));
    }
    reportAssociationProblems(io, outcome.problems);
    reportMissingSubCategories(io, outcome.missingCategories);
    return outcome;
}

AssociationOutcome FIXASSOC_Main(int theme, bool ask, bool single, const QString& productId,
                                 shell::Connection& mainConnection, shell::Interaction& io,
                                 const ObserverFactory& observers, const AssociationOptions& options)
{
    if (ask && !io.confirm(askOneTheme))
        return {};
    return fixAssociations({theme}, single ? QStringList{productId} : QStringList(), mainConnection, io, observers,
                           options);
}

AssociationOutcome fixAllForAllProducts(shell::Connection& mainConnection, shell::Interaction& io,
                                        const ObserverFactory& observers)
{
    if (!io.confirm(askAllProducts))
        return {};
    return fixAssociations(allAssociationThemes(), {}, mainConnection, io, observers);
}

AssociationOutcome fixAllForProduct(const QString& productId, shell::Connection& mainConnection,
                                    shell::Interaction& io, const ObserverFactory& observers)
{
    if (!io.confirm(askOneProduct))
        return {};
    return fixAssociations(allAssociationThemes(), {productId}, mainConnection, io, observers);
}

} // namespace categories
