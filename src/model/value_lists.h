#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include "model/value_list.h"

namespace shell {
class Connection;
class Interaction;
class Query;
} // namespace shell

// The distinct values of every facet column, held in memory for the filter panel and
// the record window's drop-down lists, and the in-stock product ids.
namespace model {

inline constexpr int facetCount = 45;      // 42 columns, A marker, stock, categories
inline constexpr int valueListCount = 44;  // every facet but the category tree has one
inline constexpr int wholesalerFacet = 2;
inline constexpr int aMarkerFacet = 42;
inline constexpr int stockFacet = 43;
inline constexpr int categoryFacet = 44;

// The 44 value lists: 0..41 the product columns in table order (0 the ids, 2 the
// wholesalers), 42 the A-marked ids, 43 the in-stock ids.
class ValueLists {
public:
    ValueList& list(int index) { return m_lists.at(std::size_t(index)); }
    const ValueList& list(int index) const { return m_lists.at(std::size_t(index)); }
    ValueList& stock() { return list(stockFacet); }
    const ValueList& stock() const { return list(stockFacet); }
    // Adds every value of other's lists to the same lists here, in their order; with
    // added, also to that the values that were new here. Returns how many were new.
    int addFrom(const ValueLists& other, ValueLists* added = nullptr);
    // Copies what this shares with other lists (a copy made on this thread).
    void detach();

private:
    std::array<ValueList, valueListCount> m_lists;
};

// Creates (empties) the lists; frees them at shutdown.
void InitializeLists(ValueLists& lists);
void UnInitializeLists(ValueLists& lists);

// What a check list offers for a facet: 1..42 its own list, every other index the ids.
const QStringList& GetList(const ValueLists& lists, int index);

// Facet selector captions, and the group box captions where they differ.
QString facetCaption(int index);
QString groupCaption(int index);
// The step's name in the loading window: "Lista letöltése: " + this.
QString loadingStepName(int index);

// Told the step's label and the gauge (0..100); may let pending messages be processed.
using LoadGauge = std::function<void(const QString& label, int percent)>;

// Loads one list: column "a_betu" the A-marked ids, "raktaron" the in-stock ids,
// "nagyraktar" the wholesalers (megnevezes|id, newest first, not sorted), any other
// name that column of the products as met in id order. False when a statement failed.
bool GetFieldList(shell::Query& query, const QString& column, ValueList& list, const LoadGauge& gauge = {});

// Adds the values of several product columns to their lists in one pass over the
// products in id order, read by key in pages of pageSize rows (each page costs the
// same however far the pass has come), then sorts the lists. A value is added as it is
// met, so the first spelling stays as when each column is read on its own. Stops
// between pages once stop is set. False when a page could not be read.
inline constexpr int productPageSize = 20000;
bool readProductColumns(shell::Query& query, const QList<std::pair<QString, ValueList*>>& targets,
                        const LoadGauge& gauge = {}, int pageSize = productPageSize,
                        const std::atomic_bool* stop = nullptr);
QString productColumnsPageSql(const QStringList& columns, qint64 after, int pageSize, qint64 last);
// Products by id: those above after, up to last.
struct IdRange {
    qint64 after = 0;
    qint64 last = 0;
};
// Every product (nullopt when the statement failed).
std::optional<IdRange> productIdRange(shell::Query& query);
// readProductColumns for the products of range, leaving the lists as met (unsorted);
// with Collect, values repeating exactly are left out but nothing is compared ignoring
// case (the lists are to join others with add).
enum class ListFill { Add, Collect };
bool readProductRange(shell::Query& query, const QList<std::pair<QString, ValueList*>>& targets, IdRange range,
                      const LoadGauge& gauge = {}, int pageSize = productPageSize,
                      const std::atomic_bool* stop = nullptr, ListFill fill = ListFill::Add);

// Loads every list: the wholesalers, the marked and the in-stock ids, then the
// product columns in one pass, reporting each step to gauge; a failed statement is reported and
// ends the loading (the lists still to come stay as they are).
bool GetFieldLists(shell::Connection& working, shell::Interaction& io, ValueLists& lists,
                   const LoadGauge& gauge = {});
// The same without telling anyone (for a thread that cannot): the failed statement and
// the server's message, or nullopt when every list loaded.
struct FailedStatement {
    QString sql;
    QString error;
};
std::optional<FailedStatement> loadFieldLists(shell::Connection& working, ValueLists& lists,
                                              const LoadGauge& gauge = {});
// The same step by step: loaded(index) once a list is complete, failed(statement)
// when a statement fails, nothing more once stop is set. The product columns are
// read in two halves at once, the second on a session of its own.
void loadFieldLists(shell::Query& query, ValueLists& lists, const LoadGauge& gauge,
                    const std::function<void(int index)>& loaded,
                    const std::function<void(const FailedStatement&)>& failed,
                    const std::atomic_bool* stop = nullptr);

// The values of list that contain text ignoring case (all when text is empty), in
// list order.
QStringList SearchInList(const QString& text, const QStringList& list);

// One page of the background top-up: the values of 100 products, newest first, read
// by key: the products below the id before (topUpFromNewest for the first page). Returns
// the rows read and sets before to the last id read, or -1 when the page could not be read.
inline constexpr int topUpPageSize = 100;
inline constexpr qint64 topUpFromNewest = std::numeric_limits<qint64>::max();
QString topUpPageSql(qint64 before);
int topUpPage(shell::Query& query, qint64& before, ValueLists& lists);
// After each page: A-marked and in-stock ids added since the last look (rows above
// the row ids in seen; the first look reads them all). Errors are ignored.
struct TopUpMarks {
    qint64 marker = 0;
    qint64 stock = 0;
};
void topUpMarkersAndStock(shell::Query& query, ValueLists& lists, TopUpMarks& seen);
// "Currently updating items: a - b" for the page at offset.
QString topUpPanelText(int offset);

} // namespace model
