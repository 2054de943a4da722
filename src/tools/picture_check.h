#pragma once

#include <deque>
#include <functional>
#include <optional>

#include <QHash>
#include <QList>
#include <QNetworkProxy>
#include <QObject>
#include <QSaveFile>
#include <QString>
#include <QStringList>

class QNetworkAccessManager;
class QNetworkReply;

namespace model {
class CatalogueReader;
}
namespace shell {
class Interaction;
}

// Whether a product's pictures can be fetched from the shops: one HEAD request per
// picture, many in flight at once, none waited for on its own.
namespace tools {

// The three sites in the order they are checked and shown.
const QStringList& pictureSites();

// Where a site's pictures are asked for (normally shell::GetSiteURL): the benchmark
// and tests point the sites at servers of their own.
using SiteUrl = std::function<QString(const QString& site)>;
QString shopSiteUrl(const QString& site);

// The four picture addresses of a product on a site: the site's address + "/" +
// "images/stories/virtuemart/product/" + the picture's file name. Empty names when the
// product has no row.
QStringList pictureUrls(model::CatalogueReader& reader, const QString& id, const QString& site,
                        const SiteUrl& siteUrl = shopSiteUrl);
// The part of an address after its last "/".
QString ExtractUrlFileName(const QString& url);

enum class PictureState { Pending, Available, NotFound, CouldNotCheck };

// What one HEAD request found. Only a 200 answer is a picture that exists; any other
// answer (404, a redirect, 500) is one that does not. A request that got no answer at
// all (refused, timed out, no network) says nothing about the picture.
struct HeadResult {
    PictureState state = PictureState::Pending;
    int status = 0;  // the HTTP status, 0 without an answer
    QString problem; // why there was no answer
};
HeadResult headResult(QNetworkReply& reply);

struct HeadCheckSettings {
    int perHost = 8;         // requests in flight to one host at most
    int timeoutMs = 15000;   // a transfer silent this long is given up
    std::optional<QNetworkProxy> proxy; // nullopt: the system's (http_proxy, no_proxy)
};

// Sends the HEAD requests of a list of addresses, at most perHost to a host at a time,
// redirects not followed. Each result arrives as a signal; nothing blocks.
class HeadChecker : public QObject {
    Q_OBJECT
public:
    explicit HeadChecker(HeadCheckSettings settings, QObject* parent = nullptr);
    ~HeadChecker() override;

    void start(const QStringList& urls);
    const QList<HeadResult>& results() const { return m_results; }
    bool isDone() const { return m_remaining == 0; }
    // The most requests that were in flight to one host at once (for the benchmark).
    int busiestHost() const { return m_busiest; }

Q_SIGNALS:
    void requestStarted(int index);
    void resultReady(int index);
    void finished();

private:
    struct Host {
        std::deque<int> waiting;
        QList<int> inFlight; // per manager
    };
    void dispatch(const QString& hostKey);
    void complete(int index, const QString& hostKey, int manager, QNetworkReply* reply);

    HeadCheckSettings m_settings;
    // One connection pool holds six connections to a host; a bound above that takes
    // more than one pool.
    QList<QNetworkAccessManager*> m_managers;
    QStringList m_urls;
    QList<HeadResult> m_results;
    QHash<QString, Host> m_hosts;
    int m_remaining = 0;
    int m_busiest = 0;
};

// Checks the addresses and waits for every answer, letting events through meanwhile
// (the window stays alive). onStarted / onResult are told each index as it goes.
QList<HeadResult> checkUrls(const QStringList& urls, const HeadCheckSettings& settings,
                            const std::function<void(int index)>& onStarted = {},
                            const std::function<void(int index)>& onResult = {});

// One site's four pictures: file names, addresses and what the check found.
struct SiteAvailability {
    QString site; // hu, sk, cz
    QStringList fileNames;
    QStringList urls;
    QList<HeadResult> results = QList<HeadResult>(4);
};
// The twelve pictures of a product (sites hu, sk, cz, pictures 1 to 4), not yet checked.
QList<SiteAvailability> productPictures(model::CatalogueReader& reader, const QString& id,
                                        const SiteUrl& siteUrl = shopSiteUrl);

// The listed-items check: its report lines, in product, site and picture order. A
// product has the same SKU on every site: each line names its site (HU, SK, CZ).
struct ListedPictureOutcome {
    QStringList notFound;      // "Not Found: <sku> - Picture 0n (<SITE>)"
    QStringList couldNotCheck; // "Could not check: <sku> - Picture 0n (<SITE>) (<why>)"
    int checked = 0;           // requests that got an answer
    int products = 0;
    QStringList lines() const { return notFound + couldNotCheck; }
};

struct ListedPictureRequest {
    QStringList ids;
    QStringList sites = pictureSites();
    HeadCheckSettings settings;
    SiteUrl siteUrl = shopSiteUrl;
};

// Checks every listed product's pictures with a progress window (gauge, log of the
// products as their checks start). The reader should hold the catalogue in memory.
ListedPictureOutcome checkListedPictures(shell::Interaction& io, model::CatalogueReader& reader,
                                         const ListedPictureRequest& request);

// The messages after the check, and the offer to save the list as a .txt file in dir.
void reportListedPictures(shell::Interaction& io, const ListedPictureOutcome& outcome, const QString& dir);

// The window's whole command: "No items listed" without ids, else check, report, save.
void CheckImageAvailability_ListedItems(shell::Interaction& io, model::CatalogueReader& reader,
                                        const ListedPictureRequest& request, const QString& saveDir);

// The report as a file: one line per entry, CR LF after each; written whole or not at
// all. Opened before the check, a path that cannot be written is told before any
// request is made.
class PictureReportFile {
public:
    explicit PictureReportFile(const QString& path);
    // An error text, empty when the file is open for writing.
    QString open();
    // Writes the lines and puts the file in place. An error text, empty when written.
    QString commit(const QStringList& lines);

private:
    QString error() const;

    QSaveFile m_file;
};

// Opens, writes and commits the report at once. An error text, empty when written.
QString writePictureReport(const QString& path, const QStringList& lines);

} // namespace tools
