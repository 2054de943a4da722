#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include <QHash>
#include <QString>

#include "export/product_lines.h"

namespace model {
class CachingCatalogueReader;
}
namespace categories {
class CachedCategoryReader;
}

// Generating a site's lines is most of an export's time, and each product's lines
// depend only on the loaded catalogue: helper threads generate them from copies of the
// run's loaded readers, and the run's own thread writes them in list order.
namespace exporting {

// Phrases the run's own thread found or settled while the helpers' copies of the
// dictionary lack them: stored by the user during the run, or passed over with the
// text a reader wrapper gives (the command line's empty text). Helpers look here
// before they leave a product to the run's thread.
class SettledPhrases {
public:
    void settle(const QString& phrase, const QString& language, const QString& text);
    std::optional<QString> find(const QString& phrase, const QString& language) const;

private:
    mutable std::mutex m_mutex;
    QHash<std::pair<QString, QString>, QString> m_texts;
};

class GenerationThreads {
public:
    // helpers: 0 generates everything on the run's own thread.
    GenerationThreads(const model::CachingCatalogueReader& catalogue,
                      const categories::CachedCategoryReader& categories, int helpers);

    // As many helpers as the machine has cores.
    static int defaultHelpers();

    const model::CachingCatalogueReader& catalogue() const { return m_catalogue; }
    const categories::CachedCategoryReader& categories() const { return m_categories; }
    int helpers() const { return m_helpers; }
    SettledPhrases& phrases() { return m_phrases; }
    // Products the helpers left to the run's own thread, so far in the run.
    qsizetype regenerated() const { return m_regenerated; }
    void noteRegenerated() { ++m_regenerated; }

private:
    const model::CachingCatalogueReader& m_catalogue;
    const categories::CachedCategoryReader& m_categories;
    const int m_helpers;
    SettledPhrases m_phrases;
    qsizetype m_regenerated = 0;
};

// Calls generate(sources, i) for every i in [0, count) and then consume(i) on this
// thread in order. With helpers, generate runs on them with memory-only copies of
// `own`'s readers; an item whose generation needed more (a phrase to ask, a failed or
// unloaded read, a message) is generated again here with `own` right before it is
// consumed, so questions and reports come in the order a single thread would give.
// generate must write its result only to item i's own storage. While it waits, this
// thread keeps the interaction pumped.
void generateInOrder(GenerationThreads* threads, LineSources& own, qsizetype count,
                     const std::function<void(LineSources&, qsizetype)>& generate,
                     const std::function<void(qsizetype)>& consume);

// How many items may be generated and not yet consumed at one time.
qsizetype itemsInFlight(const GenerationThreads* threads);

// generateInOrder with each item made by make(sources, i) and handed to take(i, item):
// the items wait in a ring of itemsInFlight() slots, so memory does not grow with count.
template <typename Item, typename Make, typename Take>
void generateItemsInOrder(GenerationThreads* threads, LineSources& own, qsizetype count, Make&& make, Take&& take)
{
    std::vector<Item> ring(size_t(std::max<qsizetype>(1, std::min(count, itemsInFlight(threads)))));
    const auto slot = [&ring](qsizetype i) -> Item& { return ring[size_t(i) % ring.size()]; };
    generateInOrder(
        threads, own, count, [&](LineSources& sources, qsizetype i) { slot(i) = make(sources, i); },
        [&](qsizetype i) {
            Item item = std::exchange(slot(i), Item{});
            take(i, item);
        });
}

} // namespace exporting
