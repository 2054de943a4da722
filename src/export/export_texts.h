#pragma once

#include <QString>
#include <QStringList>

// The export commands' questions and messages, exactly as users know them.
namespace exporting::texts {

using namespace Qt::StringLiterals;

inline const QString askExportProducts = u"Export products?"_s;
inline const QString askWithSheet = u"Export products with adatlap?"_s;
inline const QString askWithoutSheet = u"Export products without adatlap?"_s;
inline const QString askListed = u"Export only listed items?"_s;
inline const QString askAll = u"Export products? [ALL]"_s;
inline const QString askOffline = u"Use offline database?"_s;
inline const QString noMarkedProduct = u"No product selected with the marker \"A\""_s;
inline const QString nothingToExport = u"Nothing to export"_s;
inline const QString readFailed =
    u"The export stopped: the catalogue could not be read. No file was written; the previous files are kept."_s;
inline const QString statementsFailed =
    u"Statements failed during the export. No file was written; the previous files are kept."_s;
inline const QString stoppedByError = u"The export stopped on an error. No file was written; the previous files are kept: "_s;
inline const QString noAMarkerForAll =
    u"No product is marked \"A\": every product is exported; the CZ filters and the marker removal are skipped."_s;
inline const QString feedCheckFailed =
    u"A feed failed its check and was not written; its previous file is kept:\r"_s;
inline const QString interruptedSetFinished = u"The files of an interrupted export were put into place: "_s;
inline const QString cancelled = u"The export was cancelled: no file was replaced; the previous files are kept."_s;
// The run's files are made and wait for another run's to go into the same folder first.
inline const QString waitingCaption = u"Waiting for another export..."_s;
inline const QString waitingForOtherRun = u"Waiting: another export is putting its files into "_s;
// The run's files compared with those they replaced (the change list).
inline const QString changesCaption = u"Export changes"_s;
inline QString comparingFiles(size_t files)
{
    return u"Comparing "_s + QString::number(files) + u" file(s) with the files they replaced..."_s;
}

// Marked ids whose product no longer exists.
inline QString markedWithoutProduct(const QStringList& ids)
{
    const qsizetype shown = 20;
    QString text = QString::number(ids.size()) + u" marked product(s) no longer exist and were left out: "_s
        + ids.mid(0, shown).join(u", "_s);
    return ids.size() > shown ? text + u", …"_s : text;
}

// The summary at the end of a run.
inline const QString grandoOnlyLeftOut =
    u" product(s) left out: their serial (AKC) keeps them for the Grando feed only"_s;
inline const QString noSheetNorTexts = u"no data sheet, and not both stored descriptions of the site"_s;
inline const QString sheetButNotTexts = u"a data sheet, and not both stored descriptions of the site"_s;
inline const QString relatedOnlyForMarked =
    u"related_products.csv: not written: only \"Export only products selected With \"A\"\" (export marked) "
    u"writes related products"_s;
inline const QString customFieldsOnlyForHu =
    u"custom_fields.csv: not written: this export writes custom fields for HU only"_s;
// After a feed's file name, when its site was not exported (site: hu, sk).
inline QString feedWithoutItsSite(const QString& site)
{
    return u": not written: the "_s + site.toUpper() + u" feeds are written with the "_s + site.toUpper()
        + u" site only"_s;
}

} // namespace exporting::texts
