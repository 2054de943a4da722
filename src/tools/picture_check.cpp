/*
 * Checks whether product pictures exist on the shop sites by sending one HEAD request per picture
 * address and reading only the answer's status. checkListedPictures builds the addresses for every
 * listed product and site, checkUrls runs a HeadChecker under a local event loop until every
 * result is in, and reportListedPictures shows the outcome and offers to save it through
 * PictureReportFile. HeadChecker groups the addresses by host, keeps at most perHost requests in
 * flight per host, and spreads them over several network managers. Results are stored by the
 * address's index, so callers map them back through their own parallel lists.
 */
#include "tools/picture_check.h"

#include <algorithm>

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include "export/product_lines.h"
#include "model/catalogue_reader.h"
#include "shell/interaction.h"
#include "shell/site.h"
#include "shell/site_addresses.h"
#include "textgen/product_sku.h"

using namespace Qt::StringLiterals;

namespace tools {

namespace {

const QString picturePath = u"images/stories/virtuemart/product/"_s;

// Connections one pool keeps open to a host.
constexpr int poolConnections = 6;

QString hostKey(const QUrl& url)
{
    return url.scheme() + u"://"_s + url.host() + u':' + QString::number(url.port(url.scheme() == u"https"_s ? 443 : 80));
}

QString pictureNumber(int number)
{
    return u" - Picture 0"_s + QString::number(number);
}

// The site a report line is about, as the sites are shown: " (HU)".
QString siteMark(const QString& site)
{
    return u" ("_s + site.toUpper() + u')';
}

} // namespace

const QStringList& pictureSites()
{
    static const QStringList sites = [] {
        QStringList codes;
        for (const shell::Site site : shell::Site::all())
            codes.append(site.code());
        return codes;
    }();
    return sites;
}

QString shopSiteUrl(const QString& site)
{
    return shell::GetSiteURL(site);
}

QStringList pictureUrls(model::CatalogueReader& reader, const QString& id, const QString& site, const SiteUrl& siteUrl)
{
    const QString base = siteUrl(site) + u'/' + picturePath;
    QStringList urls;
    for (int number = 1; number <= 4; ++number)
        urls.append(base + exporting::Generate_pic_file_url(reader, number, id, site));
    return urls;
}

QString ExtractUrlFileName(const QString& url)
{
    return url.mid(url.lastIndexOf(u'/') + 1);
}

// Any answer that carries a status decides the picture: with redirects not followed, a 301 also
// counts as not found. Only replies without a status fall through to CouldNotCheck.
HeadResult headResult(QNetworkReply& reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid()) {
        const int code = status.toInt();
        return {code == 200 ? PictureState::Available : PictureState::NotFound, code, {}};
    }
    // The transfer time-out is the only thing that cancels a request here.
    const bool timedOut = reply.error() == QNetworkReply::OperationCanceledError
        || reply.error() == QNetworkReply::TimeoutError;
    return {PictureState::CouldNotCheck, 0, timedOut ? u"no answer in time"_s : reply.errorString()};
}

HeadChecker::HeadChecker(HeadCheckSettings settings, QObject* parent)
    : QObject(parent), m_settings(std::move(settings))
{
    // A bound below 1 would never let dispatch start a request, and the check would wait forever.
    m_settings.perHost = std::max(1, m_settings.perHost);
    // Offices reach the web through the proxy their system names (http_proxy).
    if (!m_settings.proxy)
        QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Rounds up: perHost 8 gives (8 + 5) / 6 = 2 managers, perHost 6 gives 1, perHost 13 gives 3,
    // so no pool is asked for more than its six connections.
    const int pools = (m_settings.perHost + poolConnections - 1) / poolConnections;
    for (int i = 0; i < pools; ++i) {
        auto* manager = new QNetworkAccessManager(this);
        if (m_settings.proxy)
            manager->setProxy(*m_settings.proxy);
        m_managers.append(manager);
    }
}

HeadChecker::~HeadChecker() = default;

// Resets every result and host so the checker can be started again. Addresses that are not valid
// or have no host are answered at once and never reach dispatch.
void HeadChecker::start(const QStringList& urls)
{
    m_urls = urls;
    m_results = QList<HeadResult>(urls.size());
    m_remaining = int(urls.size());
    m_hosts.clear();
    QStringList order; // hosts in the order they first appear
    for (int i = 0; i < urls.size(); ++i) {
        const QUrl url(urls.at(i));
        if (!url.isValid() || url.host().isEmpty()) {
            m_results[i] = {PictureState::CouldNotCheck, 0, u"not a web address"_s};
            --m_remaining;
            continue;
        }
        const QString key = hostKey(url);
        if (!m_hosts.contains(key)) {
            order.append(key);
            // One counter per manager, so dispatch can tell which manager has the fewest requests
            // to this host.
            m_hosts[key].inFlight = QList<int>(m_managers.size(), 0);
        }
        m_hosts[key].waiting.push_back(i);
    }
    // Hosts are served in the order they first appear, so the first products' requests start
    // first.
    for (const QString& key : order)
        dispatch(key);
    // Queued so that finished never fires inside start, before the caller can react; checkUrls
    // sees isDone() and does not run its loop in that case.
    if (m_remaining == 0)
        QMetaObject::invokeMethod(this, &HeadChecker::finished, Qt::QueuedConnection);
}

void HeadChecker::dispatch(const QString& key)
{
    Host& host = m_hosts[key];
    int busy = 0;
    for (int n : host.inFlight)
        busy += n;
    // busy is the sum of this host's counters over all managers; the loop fills the free slots and
    // stops when the bound is reached or nothing is waiting.
    while (busy < m_settings.perHost && !host.waiting.empty()) {
        const int index = host.waiting.front();
        host.waiting.pop_front();
        // min_element picks the first manager with the fewest requests, so with perHost 8 and two
        // managers the requests alternate 0, 1, 0, 1 and end at 4 each.
        const auto least = std::min_element(host.inFlight.begin(), host.inFlight.end());
        const int manager = int(least - host.inFlight.begin());
        ++*least;
        ++busy;
        m_busiest = std::max(m_busiest, busy);
        QNetworkRequest request{QUrl(m_urls.at(index))};
        // Redirects are not followed, so the status a site answers with is the one judged by
        // headResult.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        request.setTransferTimeout(m_settings.timeoutMs);
        QNetworkReply* reply = m_managers.at(manager)->head(request);
        // The lambda carries the index, host key and manager, since the reply itself does not say
        // which slot it held.
        connect(reply, &QNetworkReply::finished, this,
                [this, index, key, manager, reply] { complete(index, key, manager, reply); });
        Q_EMIT requestStarted(index);
    }
}

void HeadChecker::complete(int index, const QString& key, int manager, QNetworkReply* reply)
{
    // deleteLater, not delete, because this runs inside the reply's own finished signal; the reply
    // is still read on the next line.
    reply->deleteLater();
    m_results[index] = headResult(*reply);
    --m_hosts[key].inFlight[manager];
    --m_remaining;
    Q_EMIT resultReady(index);
    // The freed slot is refilled at once from the same host's queue before finished can be sent.
    dispatch(key);
    if (m_remaining == 0)
        Q_EMIT finished();
}

// The checker and the loop live on the stack; both callbacks use the loop as their context object,
// so they stop being called once the loop is gone.
QList<HeadResult> checkUrls(const QStringList& urls, const HeadCheckSettings& settings,
                            const std::function<void(int index)>& onStarted,
                            const std::function<void(int index)>& onResult)
{
    HeadChecker checker(settings);
    QEventLoop loop;
    QObject::connect(&checker, &HeadChecker::finished, &loop, &QEventLoop::quit);
    if (onStarted)
        QObject::connect(&checker, &HeadChecker::requestStarted, &loop, onStarted);
    if (onResult)
        QObject::connect(&checker, &HeadChecker::resultReady, &loop, onResult);
    checker.start(urls);
    if (!checker.isDone())
        loop.exec();
    return checker.results();
}

QList<SiteAvailability> productPictures(model::CatalogueReader& reader, const QString& id, const SiteUrl& siteUrl)
{
    QList<SiteAvailability> sites;
    for (const QString& site : pictureSites()) {
        SiteAvailability availability;
        availability.site = site;
        availability.urls = pictureUrls(reader, id, site, siteUrl);
        for (const QString& url : availability.urls)
            availability.fileNames.append(ExtractUrlFileName(url));
        sites.append(availability);
    }
    return sites;
}

// Products without a row are not requested at all and are reported as could-not-check lines ahead
// of any picture lines.
ListedPictureOutcome checkListedPictures(shell::Interaction& io, model::CatalogueReader& reader,
                                         const ListedPictureRequest& request)
{
    ListedPictureOutcome outcome;
    outcome.products = int(request.ids.size());
    std::unique_ptr<shell::Progress> progress = io.progress(u"Progress Window"_s);

    // Every picture of every product goes out at once; the bound per host paces them.
    struct Picture {
        int product;
        QString site;
        int number;
    };
    QList<Picture> pictures;
    QStringList urls;
    QList<bool> exists;
    // pictures and urls grow together, so results[i] always belongs to pictures[i]; exists keeps
    // one entry per listed id.
    for (int p = 0; p < request.ids.size(); ++p) {
        const QString& id = request.ids.at(p);
        exists.append(reader.productFields(id, {u"id"_s}).found());
        if (!exists.last())
            continue;
        for (const QString& site : request.sites) {
            const QStringList siteUrls = pictureUrls(reader, id, site, request.siteUrl);
            for (int number = 1; number <= 4; ++number) {
                pictures.append(Picture{p, site, number});
                urls.append(siteUrls.at(number - 1));
            }
        }
    }
    if (progress)
        progress->setRange(0, std::max<int>(1, int(urls.size())));
    // Logs each product once, when the first of its requests starts, not once per picture.
    QList<bool> announced(request.ids.size(), false);
    int done = 0;
    const QList<HeadResult> results = checkUrls(
        urls, request.settings,
        [&](int index) {
            const int p = pictures.at(index).product;
            if (announced.at(p) || !progress)
                return;
            announced[p] = true;
            progress->log(u"Checking produt with id: "_s + request.ids.at(p));
        },
        [&](int) {
            if (progress)
                progress->setValue(++done);
        });

    for (int p = 0; p < request.ids.size(); ++p) {
        if (!exists.at(p))
            outcome.couldNotCheck.append(u"Could not check: product id "_s + request.ids.at(p) + u" (no such product)"_s);
    }
    QHash<QString, QString> skus; // "<product>/<site>"
    for (int i = 0; i < results.size(); ++i) {
        const Picture& picture = pictures.at(i);
        const HeadResult& result = results.at(i);
        // checked counts every picture that got an answer, found or not.
        if (result.state != PictureState::CouldNotCheck)
            ++outcome.checked;
        if (result.state == PictureState::Available)
            continue;
        // Caches the SKU per product and site, so Generate_product_sku runs once per pair even
        // when all four pictures are missing.
        const QString skuKey = QString::number(picture.product) + u'/' + picture.site;
        if (!skus.contains(skuKey))
            skus.insert(skuKey, textgen::Generate_product_sku(reader, request.ids.at(picture.product), picture.site));
        const QString what = skus.value(skuKey) + pictureNumber(picture.number) + siteMark(picture.site);
        if (result.state == PictureState::NotFound) {
            outcome.notFound.append(u"Not Found: "_s + what);
        } else {
            outcome.couldNotCheck.append(u"Could not check: "_s + what + u" ("_s + result.problem + u')');
        }
    }
    return outcome;
}

void reportListedPictures(shell::Interaction& io, const ListedPictureOutcome& outcome, const QString& dir)
{
    const QStringList lines = outcome.lines();
    // The first message says whether the list is complete; the second shows the lines themselves.
    if (outcome.couldNotCheck.isEmpty())
        io.message(u"Process finished Successfully...\r\rClick OK to see result!"_s);
    else
        io.message(u"Process finished, but "_s + QString::number(outcome.couldNotCheck.size())
                   + u" check(s) could not be made: the list is not complete.\r\rClick OK to see result!"_s);
    if (lines.isEmpty()) {
        io.message(u"No errors found! Every picture is available on site!"_s);
        return;
    }
    io.message(u"Errors Found: "_s + QString::number(lines.size()) + u"\r"_s + u"Results: "_s + u"\r\r"_s
               + lines.join(u'\r'));
    if (!io.confirm(u"Do you want to save the list?"_s))
        return;
    const QString path = io.chooseSaveFile(u"*.txt"_s, dir);
    // An empty path means the user chose no file; nothing is written.
    if (path.isEmpty())
        return;
    if (const QString error = writePictureReport(path, lines); !error.isEmpty())
        io.message(error);
}

void CheckImageAvailability_ListedItems(shell::Interaction& io, model::CatalogueReader& reader,
                                        const ListedPictureRequest& request, const QString& saveDir)
{
    if (request.ids.isEmpty()) {
        io.message(u"No items listed"_s);
        return;
    }
    const ListedPictureOutcome outcome = checkListedPictures(io, reader, request);
    reportListedPictures(io, outcome, saveDir);
}

PictureReportFile::PictureReportFile(const QString& path) : m_file(path) {}

QString PictureReportFile::error() const
{
    return u"Cannot write "_s + m_file.fileName() + u": "_s + m_file.errorString();
}

QString PictureReportFile::open()
{
    return m_file.open(QIODevice::WriteOnly) ? QString() : error();
}

// Opens the file first when the caller has not; lines {"a", "b"} become "a\r\nb\r\n". A short
// write or a failed commit leaves the earlier file untouched.
QString PictureReportFile::commit(const QStringList& lines)
{
    if (!m_file.isOpen()) {
        if (QString failed = open(); !failed.isEmpty())
            return failed;
    }
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (m_file.write(bytes) != bytes.size() || !m_file.commit())
        return error();
    return {};
}

QString writePictureReport(const QString& path, const QStringList& lines)
{
    PictureReportFile file(path);
    if (QString failed = file.open(); !failed.isEmpty())
        return failed;
    return file.commit(lines);
}

} // namespace tools
