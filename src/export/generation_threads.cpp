#include "export/generation_threads.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include <QThread>

#include "categories/category_reader.h"
#include "model/catalogue_reader.h"
#include "model/caching_catalogue_reader.h"
#include "model/forwarding_catalogue_reader.h"
#include "shell/interaction.h"

namespace exporting {

namespace {

// A helper's dictionary: its copy, then what the run's thread settled since.
class HelperReader final : public model::ForwardingCatalogueReader {
public:
    HelperReader(model::CatalogueReader& copy, const SettledPhrases& phrases)
        : ForwardingCatalogueReader(copy), m_phrases(phrases)
    {
    }

    model::TranslationLookup translation(const QString& phrase, const QString& language) override
    {
        model::TranslationLookup found = inner().translation(phrase, language);
        if (found.status == model::TranslationLookup::Status::Missing) {
            if (std::optional<QString> text = m_phrases.find(phrase, language))
                return {model::TranslationLookup::Status::Found, *text};
        }
        return found;
    }

private:
    const SettledPhrases& m_phrases;
};

// The run's own reader, telling the helpers each phrase it found or stored.
class SettlingReader final : public model::ForwardingCatalogueReader {
public:
    SettlingReader(model::CatalogueReader& reader, SettledPhrases& phrases)
        : ForwardingCatalogueReader(reader), m_phrases(phrases)
    {
    }

    model::TranslationLookup translation(const QString& phrase, const QString& language) override
    {
        model::TranslationLookup found = inner().translation(phrase, language);
        if (found.found())
            m_phrases.settle(phrase, language, found.text);
        return found;
    }

    bool addTranslation(const QString& phrase, const QString& language, const QString& text) override
    {
        const bool stored = inner().addTranslation(phrase, language, text);
        if (stored)
            m_phrases.settle(phrase, language, text);
        return stored;
    }

private:
    SettledPhrases& m_phrases;
};

// A helper's readers: copies of the run's loaded ones that never leave memory.
struct HelperSources {
    HelperSources(GenerationThreads& threads, const LineSources& own)
        : catalogue(threads.catalogue(), io), reader(catalogue, threads.phrases()),
          categories(threads.categories(), io),
          sources{reader, categories, own.description, own.translateCategoryPaths}
    {
    }

    shell::HelperThreadInteraction io;
    model::CachingCatalogueReader catalogue;
    HelperReader reader;
    categories::CachedCategoryReader categories;
    LineSources sources;
};

class Helpers {
public:
    Helpers(GenerationThreads& threads, const LineSources& own, qsizetype count,
            const std::function<void(LineSources&, qsizetype)>& generate)
        : m_count(count), m_aheadLimit(aheadLimit(threads.helpers())),
          m_state(size_t(count), State::Waiting), m_generate(generate)
    {
        // Each helper gets its copies here, on the run's thread, before any of them starts.
        for (int i = 0; i < threads.helpers(); ++i)
            m_sources.push_back(std::make_unique<HelperSources>(threads, own));
        try {
            for (auto& sources : m_sources)
                m_threads.emplace_back([this, helper = sources.get()] { work(*helper); });
        } catch (...) {
            // A thread that could not start: the ones running stop and are joined as
            // m_threads goes.
            stop();
            throw;
        }
    }

    ~Helpers() { stop(); } // m_threads joins them

    // Waits for item i; true when a helper generated it, false when it is left to the
    // caller. What a helper met that only the caller can settle is rethrown here.
    bool wait(qsizetype i, shell::Interaction& io)
    {
        std::unique_lock lock(m_mutex);
        while (m_state[size_t(i)] == State::Waiting) {
            if (m_done.wait_for(lock, std::chrono::milliseconds(50)) == std::cv_status::timeout) {
                lock.unlock();
                io.pump();
                lock.lock();
            }
        }
        if (m_state[size_t(i)] == State::Failed)
            std::rethrow_exception(m_errors.at(i));
        return m_state[size_t(i)] == State::Generated;
    }

    // Item i is written: the helpers may go further ahead.
    void consumed(qsizetype i)
    {
        bool wake = false;
        {
            const std::lock_guard lock(m_mutex);
            m_consumed = i + 1;
            wake = m_waitingHelpers > 0;
        }
        if (wake)
            m_canTake.notify_all();
    }

    // Items are taken a few at a time, so that the threads wake each other seldom.
    static constexpr qsizetype blockSize = 16;
    // A helper takes a block only while its first item is less than this far ahead of
    // the one being written.
    static constexpr qsizetype aheadLimit(int helpers) { return 4 * blockSize * qsizetype(helpers); }

private:
    enum class State : char { Waiting, Generated, LeftToCaller, Failed };

    void work(HelperSources& helper)
    {
        for (;;) {
            qsizetype first = 0;
            {
                std::unique_lock lock(m_mutex);
                // Not too far ahead of the writing: what waits to be written is kept in memory.
                const auto canTake = [&] {
                    return m_stop || m_next >= m_count || m_next < m_consumed + m_aheadLimit;
                };
                if (!canTake()) {
                    ++m_waitingHelpers;
                    m_canTake.wait(lock, canTake);
                    --m_waitingHelpers;
                }
                if (m_stop || m_next >= m_count)
                    return;
                first = m_next;
                m_next = std::min(m_count, first + blockSize);
            }
            const qsizetype end = std::min(m_count, first + blockSize);
            for (qsizetype i = first; i < end; ++i) {
                State state = State::Generated;
                std::exception_ptr error;
                try {
                    m_generate(helper.sources, i);
                } catch (const shell::NeedsOwnThread&) {
                    // A question, a report or a live read: done again on the caller's thread.
                    state = State::LeftToCaller;
                } catch (...) {
                    // Anything else is a fault: the caller rethrows it when it gets there.
                    state = State::Failed;
                    error = std::current_exception();
                }
                std::unique_lock lock(m_mutex);
                m_state[size_t(i)] = state;
                if (error)
                    m_errors.emplace(i, error);
                if (state == State::LeftToCaller) {
                    // The next products most likely need the same (a phrase to ask, say):
                    // wait until the caller has settled this one.
                    lock.unlock();
                    m_done.notify_one();
                    lock.lock();
                    ++m_waitingHelpers;
                    m_canTake.wait(lock, [&] { return m_stop || m_consumed > i; });
                    --m_waitingHelpers;
                    if (m_stop)
                        return;
                }
            }
            m_done.notify_one(); // only the run's thread waits for items
        }
    }

    const qsizetype m_count;
    const qsizetype m_aheadLimit;
    std::mutex m_mutex;
    std::condition_variable m_canTake;
    std::condition_variable m_done;
    qsizetype m_next = 0;
    qsizetype m_consumed = 0;
    int m_waitingHelpers = 0;
    bool m_stop = false;
    std::vector<State> m_state;
    const std::function<void(LineSources&, qsizetype)>& m_generate;
    std::map<qsizetype, std::exception_ptr> m_errors;
    std::vector<std::unique_ptr<HelperSources>> m_sources;
    std::vector<std::jthread> m_threads; // last: joined before the rest goes

    void stop()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_canTake.notify_all();
    }
};

} // namespace

void SettledPhrases::settle(const QString& phrase, const QString& language, const QString& text)
{
    const std::lock_guard lock(m_mutex);
    m_texts.insert({phrase, language}, text);
}

std::optional<QString> SettledPhrases::find(const QString& phrase, const QString& language) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_texts.constFind({phrase, language});
    if (found == m_texts.cend())
        return std::nullopt;
    return *found;
}

GenerationThreads::GenerationThreads(const model::CachingCatalogueReader& catalogue,
                                     const categories::CachedCategoryReader& categories, int helpers)
    : m_catalogue(catalogue), m_categories(categories), m_helpers(helpers)
{
}

int GenerationThreads::defaultHelpers()
{
    return QThread::idealThreadCount();
}

qsizetype itemsInFlight(const GenerationThreads* threads)
{
    if (!threads || threads->helpers() <= 0)
        return 1;
    // The block a helper took last may reach blockSize - 1 items past the limit.
    return Helpers::aheadLimit(threads->helpers()) + Helpers::blockSize;
}

void generateInOrder(GenerationThreads* threads, LineSources& own, qsizetype count,
                     const std::function<void(LineSources&, qsizetype)>& generate,
                     const std::function<void(qsizetype)>& consume)
{
    std::optional<Helpers> helpers;
    if (threads && threads->helpers() > 0 && count >= 2) {
        try {
            helpers.emplace(*threads, own, count, generate);
        } catch (const std::system_error&) {
            // No threads to be had: the same lines from this thread alone.
        }
    }
    if (!helpers) {
        for (qsizetype i = 0; i < count; ++i) {
            generate(own, i);
            consume(i);
        }
        return;
    }
    SettlingReader settling(own.reader, threads->phrases());
    LineSources here{settling, own.categories, own.description, own.translateCategoryPaths};
    shell::Interaction& io = own.reader.interaction();
    for (qsizetype i = 0; i < count; ++i) {
        if (!helpers->wait(i, io)) {
            threads->noteRegenerated();
            generate(here, i);
        }
        consume(i);
        helpers->consumed(i);
    }
}

} // namespace exporting
