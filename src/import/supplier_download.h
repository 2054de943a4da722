#pragma once

#include <functional>

#include <QString>
#include <QStringList>

// Fetching a supplier's price list over HTTP.
namespace import {

struct DownloadOptions {
    int attempts = 4;
    // An attempt that receives nothing for this long is given up.
    int transferTimeoutMs = 30 * 1000;
    // No attempt takes longer than this, however slowly the bytes come.
    int attemptTimeoutMs = 10 * 60 * 1000;
    // A larger answer is not a price list: the attempt is given up, nothing is kept.
    qint64 maxBytes = qint64(1) << 30;
    // Told about the bytes received so far (total -1 when the server does not say).
    std::function<void(qint64 received, qint64 total)> progress;
};

struct DownloadOutcome {
    bool ok = false;
    int attempts = 0;
    QStringList failures; // why each failed attempt failed
};

// GET url into fileName, whole or not at all. An empty (or not http/https) address
// fails at once. Redirects are not followed: a 3xx answer, any other status outside
// 2xx, a network error, a time-out and a file error each make a failed attempt; after
// the last one the result is false and fileName is left as it was.
DownloadOutcome downloadFile(const QString& url, const QString& fileName, const DownloadOptions& options = {});

inline bool Download_File(const QString& url, const QString& fileName)
{
    return downloadFile(url, fileName).ok;
}

} // namespace import
