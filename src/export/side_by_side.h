#pragma once

#include <cstddef>
#include <functional>

#include <QtGlobal>

// Work on several files at once (read-back checks, comparisons): one thread per core,
// the biggest files first, so that the threads end together rather than with one big
// file alone.
namespace exporting {

// Calls work(i) once for every i below count, on helper threads, in the order of
// size(i), largest first. Without waiting, the calling thread works too. With it, the
// calling thread only waits, calling waiting() every 10 ms or so and told(i) for each
// item done, in the order of i. Returns when every item is done; work must not throw.
void sideBySide(size_t count, const std::function<qint64(size_t)>& size, const std::function<void(size_t)>& work,
                const std::function<void()>& waiting = {}, const std::function<void(size_t)>& told = {});

} // namespace exporting
