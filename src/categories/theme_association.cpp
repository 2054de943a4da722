#include "categories/theme_association.h"

#include <QHash>

#include "categories/association_data.h"
#include "categories/association_rules.h"
#include "textgen/product_sku.h"
#include "model/catalogue_reader.h"
#include "pricing/price_calculation.h"
#include "model/marker_sql.h"
#include "shell/catalogue_lock.h"
#include "shell/connection.h"
#include "shell/interaction.h"
#include "shell/transaction.h"

using namespace Qt::StringLiterals;

namespace categories {

namespace {

constexpr int maxProblemLines = 20;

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

// One theme over a list of products.
class ThemeRun {
public:
    ThemeRun(int theme, AssociationData& data, shell::Connection& connection, AssociationObserver& observer,
             const AssociationOptions& options, AssociationOutcome& run)
        : m_theme(theme), m_data(data), m_connection(connection), m_observer(observer), m_options(options),
          m_run(run), m_io(data.interaction()), m_batches(connection, options.mayCommit)
    {
    }

    ThemeOutcome run(const QStringList& productIds)
    {
        ThemeOutcome outcome;
        outcome.theme = m_theme;
        const QString name = themeCategoryName(m_theme);
        m_observer.setCaption(u"Association Progress Window ("_s + name + u')');
        const std::optional<QString> themeId = categoryId(name);
        if (!themeId)
            return outcome;
        if (*themeId == u"-1"_s) {
            m_io.message(u"Cant find ID for category: "_s + name + u"\r\r"_s + u"Press OK to terminate process"_s);
            return outcome;
        }
        m_themeId = *themeId;
        outcome.ran = true;
        m_counters.total = int(productIds.size());
        setRow(TotalRow);
        m_observer.setStatus(u"Itherating through Products..."_s);
        m_observer.setGauge(0);
        for (qsizetype position = 0; position < productIds.size() && !m_run.stopped; ++position) {
            m_io.pump();
            const QString& id = productIds.at(position);
            m_counters.currentProduct = textgen::Generate_product_sku(m_data.catalogue(), id, u"hu"_s);
            setRow(CurrentProductRow);
            m_observer.setGauge(int((position + 1) * 100 / productIds.size()));
            fixProduct(id);
            m_counters.processed = int(position + 1);
            setRow(ProcessedRow);
        }
        if (!m_run.stopped)
            settle(m_batches.finish());
        outcome.counters = m_counters;
        return outcome;
    }

private:
    void setRow(int row) { m_observer.setValue(row, associationRowValue(m_counters, row)); }

    void showQuery(const QString& sql) { m_observer.setQuery(sql); }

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
        switch (m_theme) {
        case 0: {
            const pricing::PriceResult price = pricing::Generate_price_with_tax(m_data.catalogue(), id, u"hu"_s, true, false);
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
            if (!Check_OS(m_theme == 1 ? u"windows 7"_s : u"windows 8"_s, row.value(0)))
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
            const QString family = m_theme == 5 ? u"i3"_s : m_theme == 6 ? u"i5"_s : u"i7"_s;
            if (auto stop = require(u"processzor"_s, row.value(0),
                                    [&](const QString& v) { return Check_CPU_i(family, v); }))
                return *stop;
            return mainCategoryIs(id, laptop);
        }
        case 8:
        case 9: {
            const std::optional<bool> implied = m_data.hasImpliedCategory(m_themeId, id);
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
            if (m_theme == 10) {
                if (auto stop = require(u"kijelzo"_s, display,
                                        [](const QString& v) { return Check_DisplaySize_Between(11, 19, v); }))
                    return *stop;
                return mainCategoryIs(id, laptop);
            }
            if (!Check_Erintokepernyo(display))
                return yesNo(false);
            if (m_theme == 12) {
                const std::optional<bool> ultrabook = Check_IfHasCategory(u"Ultrabook"_s, id);
                if (!ultrabook)
                    return {Verdict::Unreadable, u"its categories could not be read"_s};
                if (!*ultrabook)
                    return yesNo(false);
            }
            return mainCategoryIs(id, m_theme == 13 ? u"Minden egyben PC - AIO PC"_s : laptop);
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

    struct Change {
        QString category;
        bool add = false;
    };

    struct SubCategoryOf {
        QString name;
        QString id; // "-1": there is no such category
    };

    // The product's sub-category of the theme (the maker's or the size's); nullopt when
    // the theme has none, the product's field names none, or the lookup failed.
    std::optional<SubCategoryOf> subCategoryOf(const QString& id)
    {
        const SubCategory kind = themeSubCategory(m_theme);
        if (kind == SubCategory::None)
            return std::nullopt;
        const bool byDisplay = kind == SubCategory::DisplaySize;
        const model::FieldsLookup row = fields(id, {byDisplay ? u"kijelzo"_s : u"gyarto"_s});
        if (!row.found())
            return std::nullopt;
        const QString name = byDisplay ? subCategoryName(m_theme, {}, row.value(0))
                                       : subCategoryName(m_theme, row.value(0), {});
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

    // The product's assignment changes and its A marker under one savepoint of the
    // batch: a run that stops half way never leaves a changed product unmarked. False
    // when nothing of the product is kept (a failure is reported).
    bool write(const QString& id, const QList<Change>& changes)
    {
        if (m_options.dryRun) {
            m_waiting.append({id, changes});
            return settle(shell::ProductBatches::Step::Done); // told as written
        }
        QStringList added;
        QStringList removed;
        for (const Change& c : changes)
            (c.add ? added : removed).append(c.category);
        const int statements = int(!added.isEmpty()) + int(!removed.isEmpty()) + int(!m_data.knownMarked(id));
        if (m_batches.begin(statements > 1) != shell::ProductBatches::Step::Done) {
            shell::Exception_Found(m_io, u"SAVEPOINT product;"_s, m_batches.errorText());
            return false;
        }
        const auto shown = [this](const QString& sql) { showQuery(sql); };
        if (!CreateAssociation(m_connection, m_io, added, id, shown)
            || !DeleteAssociation(m_connection, m_io, removed, id, shown))
            return undo();
        if (!m_data.knownMarked(id)) {
            // The insert itself leaves a marker that is there as it is: no look-up first.
            shell::Query query(m_connection);
            const QString insert = model::marker_sql::insertMarkerAOnce(id);
            showQuery(insert);
            if (!shell::RunQuery(m_io, query, insert))
                return undo();
        }
        m_waiting.append({id, changes});
        return settle(m_batches.keep());
    }

    // The product's statements are undone; a batch that cannot go back to the product's
    // start is lost, and the run stops. Always false: nothing of the product is kept.
    bool undo()
    {
        if (m_batches.undo() != shell::ProductBatches::Step::Done)
            lose(u"ROLLBACK TO SAVEPOINT product;"_s, m_batches.errorText());
        return false;
    }

    // What a batch step did to the products waiting in it: once committed they are
    // noted as changed; refused or failed, they are lost and the run stops. False when
    // they were lost.
    bool settle(shell::ProductBatches::Step step)
    {
        switch (step) {
        case shell::ProductBatches::Step::Done:
            if (m_batches.pending() == 0) {
                for (const Written& written : std::as_const(m_waiting)) {
                    for (const Change& c : written.changes) {
                        m_data.noteAssignment(written.id, c.category, c.add);
                        m_observer.changed(written.id, c.category, c.add);
                    }
                    m_data.noteMarked(written.id);
                }
                m_waiting.clear();
            }
            return true;
        case shell::ProductBatches::Step::Refused:
            lose(QString(), shell::catalogueLockLostText());
            return false;
        case shell::ProductBatches::Step::Failed:
            lose(u"COMMIT;"_s, m_batches.errorText());
            return false;
        }
        return false;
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

    void fixProduct(const QString& id)
    {
        Decision decision = decide(id);
        if (decision.verdict == Verdict::NoRow) {
            m_io.message(noRowMessage(m_theme, id));
            decision.verdict = Verdict::No;
        }
        std::optional<bool> assigned;
        if (decision.verdict != Verdict::Unreadable) {
            assigned = m_data.isAssigned(id, m_themeId);
            if (!assigned)
                decision = {Verdict::Unreadable, u"its categories could not be read"_s};
        }
        if (decision.verdict == Verdict::Unreadable) {
            // A record we cannot read says nothing about the product: leave it as it is.
            ++m_counters.unreadable;
            setRow(UnreadableRow);
            m_run.problems.append(id + u" ("_s + themeCategoryName(m_theme) + u"): "_s + decision.problem);
            return;
        }
        const bool belongs = decision.verdict == Verdict::Yes;
        if (belongs == *assigned) {
            if (belongs)
                noteIfMissing(subCategoryOf(id));
            ++m_counters.ok;
            setRow(OkRow);
            return;
        }
        ++m_counters.bad;
        setRow(BadRow);
        QList<Change> changes{{m_themeId, belongs}};
        if (const std::optional<Change> sub = subCategoryChange(id, belongs))
            changes.append(*sub);
        if (!write(id, changes))
            return;
        if (belongs) {
            ++m_counters.added;
            setRow(AddedRow);
        } else {
            ++m_counters.deleted;
            setRow(DeletedRow);
        }
        ++m_counters.fixed;
        setRow(FixedRow);
        ++m_counters.addedToA;
        setRow(AddedToARow);
    }

    int m_theme;
    AssociationData& m_data;
    shell::Connection& m_connection;
    AssociationObserver& m_observer;
    const AssociationOptions& m_options;
    AssociationOutcome& m_run;
    shell::Interaction& m_io;
    QString m_themeId;
    AssociationCounters m_counters;
    QHash<QString, QString> m_categoryIds;
    // Products written into the open batch, noted as changed once it is committed.
    struct Written {
        QString id;
        QList<Change> changes;
    };
    shell::ProductBatches m_batches;
    QList<Written> m_waiting;
};

void reportProblems(shell::Interaction& io, const QStringList& problems)
{
    if (problems.isEmpty())
        return;
    QString text = QString::number(problems.size())
        + u" product check(s) could not be made; those products were left as they are:"_s;
    for (qsizetype i = 0; i < problems.size() && i < maxProblemLines; ++i)
        text += u'\r' + problems.at(i);
    if (problems.size() > maxProblemLines)
        text += u"\r... and "_s + QString::number(problems.size() - maxProblemLines) + u" more"_s;
    io.message(text);
}

void reportMissingCategories(shell::Interaction& io, const QMap<QString, int>& missing)
{
    if (missing.isEmpty())
        return;
    QString text = u"Sub-categories that do not exist, with the number of products that would have them:"_s;
    for (auto it = missing.constBegin(); it != missing.constEnd(); ++it)
        text += u"\r"_s + it.key() + u": "_s + QString::number(it.value());
    io.message(text);
}

void initialise(AssociationObserver& observer)
{
    observer.setCaption(u"Association Progress Window"_s);
    observer.setGauge(0);
    observer.setStatus(u"Connecting To Database..."_s);
    for (int row = 0; row < associationRowCaptions().size(); ++row)
        observer.setValue(row, u"0"_s);
}

} // namespace

const QStringList& associationRowCaptions()
{
    static const QStringList captions{u"Total products:"_s,          u"Products processed:"_s,
                                      u"Associations OK:"_s,         u"Associations BAD:"_s,
                                      u"Associations FIXED:"_s,      u"Product Added to A Betu:"_s,
                                      u"Association Added:"_s,       u"Association Deleted:"_s,
                                      u"Current Product:"_s,         u"Left unchanged (unreadable):"_s};
    return captions;
}

QString associationRowValue(const AssociationCounters& counters, int row)
{
    switch (row) {
    case TotalRow: return QString::number(counters.total);
    case ProcessedRow: return QString::number(counters.processed);
    case OkRow: return QString::number(counters.ok);
    case BadRow: return QString::number(counters.bad);
    case FixedRow: return QString::number(counters.fixed);
    case AddedToARow: return QString::number(counters.addedToA);
    case AddedRow: return QString::number(counters.added);
    case DeletedRow: return QString::number(counters.deleted);
    case CurrentProductRow: return counters.currentProduct;
    case UnreadableRow: return QString::number(counters.unreadable);
    }
    return {};
}

QList<int> allAssociationThemes()
{
    QList<int> themes;
    for (const AssociationTheme& theme : associationThemes())
        themes.append(theme.number);
    return themes;
}

ThemeOutcome runAssociationTheme(int theme, const QStringList& productIds, AssociationData& data,
                                 shell::Connection& connection, AssociationObserver& observer,
                                 const AssociationOptions& options, AssociationOutcome& runOutcome)
{
    ThemeRun run(theme, data, connection, observer, options, runOutcome);
    data.setStatementShown([&observer](const QString& sql) { observer.setQuery(sql); });
    ThemeOutcome outcome = run.run(productIds);
    data.setStatementShown({});
    return outcome;
}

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
    initialise(*first);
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

    for (qsizetype i = 0; i < themes.size() && !outcome.stopped; ++i) {
        std::unique_ptr<AssociationObserver> observer = i == 0 ? std::move(first) : observers();
        if (i > 0) {
            initialise(*observer);
            observer->setValue(TotalRow, QString::number(ids.size()));
        }
        outcome.themes.append(
            runAssociationTheme(themes.at(i), ids, *data, *connection, *observer, runOptions, outcome));
    }
    reportProblems(io, outcome.problems);
    reportMissingCategories(io, outcome.missingCategories);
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
