/*
 * Runs a batch of items across threads. The items are ordered by size, largest first, and each
 * thread repeatedly claims the next position from a shared atomic counter until none are left. A
 * finished flag per item lets the calling thread report completions in index order.
 */
#include "export/side_by_side.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <QThread>

namespace exporting {

void sideBySide(size_t count, const std::function<qint64(size_t)>& size, const std::function<void(size_t)>& work,
                const std::function<void()>& waiting, const std::function<void(size_t)>& told)
{
    std::vector<std::pair<qint64, size_t>> order;
    for (size_t i = 0; i < count; ++i)
        order.emplace_back(size(i), i);
    // The sort is stable, so items of equal size keep their index order.
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::atomic<bool>> finished(count);
    std::atomic<size_t> next = 0;
    std::atomic<size_t> done = 0;
    const auto workSome = [&] {
        // next++ is atomic, so each position is claimed by exactly one thread.
        for (size_t taken = next++; taken < count; taken = next++) {
            const size_t i = order[taken].second;
            work(i);
            finished[i].store(true);
            ++done;
        }
    };
    size_t toldSoFar = 0;
    const auto tell = [&] {
        // Reporting stops at the first unfinished index. With items 0 and 2 done and 1 still
        // running, only 0 is told.
        while (toldSoFar < count && finished[toldSoFar].load()) {
            if (told)
                told(toldSoFar);
            ++toldSoFar;
        }
    };
    {
        std::vector<std::jthread> helpers;
        const size_t threads = std::min<size_t>(count, size_t(std::max(1, QThread::idealThreadCount())));
        try {
            // The calling thread is one of them unless it waits.
            for (size_t t = waiting ? 0 : 1; t < threads; ++t)
                helpers.emplace_back(workSome);
        } catch (const std::system_error&) {
            // Fewer threads: the work takes longer, nothing else changes.
        }
        // If no helper could be started while waiting, the calling thread does the work itself, so
        // the wait below still ends.
        if (!waiting || helpers.empty())
            workSome();
        while (done.load() < count) {
            tell();
            if (waiting)
                waiting();
            QThread::msleep(10);
        }
    }
    // The jthreads have joined at the end of the block, so this call tells every item not yet
    // reported.
    tell();
}

} // namespace exporting
