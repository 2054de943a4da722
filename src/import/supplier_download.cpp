/*
 * Fetches a URL into a file over http or https, retrying. downloadFile checks the address, then
 * calls attempt up to options.attempts times on one QNetworkAccessManager. attempt runs a local
 * event loop until the reply finishes, streaming each chunk into a QSaveFile that is committed
 * only on success. The target file is therefore replaced whole or left as it was. The failure text
 * of each attempt is kept in order.
 */
#include "import/supplier_download.h"

#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace import {

namespace {

// One GET; an empty text when it worked, else why not.
QString attempt(QNetworkAccessManager& manager, const QUrl& url, const QString& fileName,
                const DownloadOptions& options)
{
    // QSaveFile writes to a temporary file, and nothing reaches fileName before commit().
    QSaveFile out(fileName);
    if (!out.open(QIODevice::WriteOnly))
        return QDir::toNativeSeparators(fileName) + u" cannot be written: "_s + out.errorString();

    QNetworkRequest request(url);
    // With the manual policy a redirect ends as its 3xx status, which the status check below turns
    // into a failure.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(options.transferTimeoutMs);
    QNetworkReply* reply = manager.get(request);

    QString failure;
    qint64 received = 0;
    // After the first failure, chunks are still drained and counted but no longer written. The
    // first failure text is the one kept.
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        const QByteArray chunk = reply->readAll();
        received += chunk.size();
        if (!failure.isEmpty())
            return;
        // received is a running total, so the limit applies to the whole answer, not to one chunk.
        if (received > options.maxBytes) {
            failure = u"the answer is larger than %1 bytes"_s.arg(options.maxBytes);
            reply->abort();
        } else if (out.write(chunk) != chunk.size()) {
            failure = QDir::toNativeSeparators(fileName) + u" cannot be written: "_s + out.errorString();
            reply->abort();
        }
    });
    if (options.progress)
        QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                         [&options](qint64 done, qint64 total) { options.progress(done, total); });

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // This deadline bounds the whole attempt. Its text is set before abort() so the cancellation
    // that follows is not reported as a transfer time-out.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        if (failure.isEmpty())
            failure = u"no complete answer within %1 seconds"_s.arg(options.attemptTimeoutMs / 1000.0);
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(options.attemptTimeoutMs);
    // If the reply has already finished, its finished signal may be past, and the loop would then
    // wait for nothing.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (failure.isEmpty()) {
        // A failure set by the handlers comes first, then a status outside 2xx, then a
        // cancellation, which at this point is read as the transfer time-out. A status of 0 with
        // no error means no HTTP answer at all.
        if (status != 0 && (status < 200 || status > 299))
            failure = u"the server answered %1"_s.arg(status);
        else if (reply->error() == QNetworkReply::OperationCanceledError)
            failure = u"nothing received for %1 seconds"_s.arg(options.transferTimeoutMs / 1000.0);
        else if (reply->error() != QNetworkReply::NoError)
            failure = reply->errorString();
        else if (status == 0)
            failure = u"no HTTP answer"_s;
    }
    if (failure.isEmpty()) {
        // Bytes not yet taken in readyRead are written before the commit.
        const QByteArray rest = reply->readAll();
        if (out.write(rest) != rest.size() || !out.commit())
            failure = QDir::toNativeSeparators(fileName) + u" cannot be written: "_s + out.errorString();
    } else {
        out.cancelWriting();
    }
    // Finished: it may go now rather than with some later turn of an event loop.
    QObject::disconnect(reply, nullptr, nullptr, nullptr);
    delete reply;
    return failure;
}

} // namespace

DownloadOutcome downloadFile(const QString& url, const QString& fileName, const DownloadOptions& options)
{
    DownloadOutcome outcome;
    if (url.trimmed().isEmpty()) {
        outcome.failures.append(u"no address"_s);
        return outcome;
    }
    // StrictMode refuses malformed text rather than correcting it. A host must be present as well
    // as the scheme.
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != u"http"_s && scheme != u"https"_s) || address.host().isEmpty()) {
        outcome.failures.append(u"not an http or https address: "_s + url);
        return outcome;
    }
    QNetworkAccessManager manager;
    // Every attempt asks the server afresh.
    manager.setCache(nullptr);
    for (int i = 0; i < options.attempts; ++i) {
        ++outcome.attempts;
        const QString failure = attempt(manager, address, fileName, options);
        if (failure.isEmpty()) {
            outcome.ok = true;
            return outcome;
        }
        outcome.failures.append(failure);
        // Pooled connections are dropped so the next attempt opens a fresh one.
        manager.clearConnectionCache();
    }
    return outcome;
}

} // namespace import
