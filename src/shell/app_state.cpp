/*
 * Holds the process-wide AppState and fills it from the program's location and its command-line
 * switches.
 */
#include "shell/app_state.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include "common/text.h"

using namespace Qt::StringLiterals;

namespace shell {

AppState& appState()
{
    // A function-local static, created on the first call and shared by every caller after that.
    static AppState state;
    return state;
}

QString applicationPathOf(const QString& executablePath)
{
    // Returns the executable's directory with a trailing slash, for example "/opt/app/prog" gives
    // "/opt/app/".
    QString dir = QFileInfo(executablePath).absolutePath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

void applySwitches(const QStringList& arguments, AppState& state)
{
    for (const QString& argument : arguments) {
        // The first character of each argument is dropped as the switch sign, and the rest is cut
        // at '='. For example, "-override_db=shop" sets override_db_name to "shop".
        const QStringList pieces = common::StringExtract(argument.mid(1), u'=');
        // An argument that gives fewer than two pieces is ignored.
        if (pieces.size() < 2)
            continue;
        if (common::sameTextCI(pieces.at(0), u"override_db"_s)) {
            state.override_db = true;
            state.override_db_name = pieces.at(1);
        } else if (common::sameTextCI(pieces.at(0), u"disable"_s)
                   && common::sameTextCI(pieces.at(1), u"filterupdate"_s)) {
            state.disable_filterupdate = true;
        }
    }
}

QChar GetValidDecimalSeparator()
{
    // The program fixes "." as its decimal point at start-up, so this yields ".".
    bool ok = false;
    QLocale::c().toDouble(u"1.1", &ok);
    // Returns '.' when the C locale parses "1.1", and ',' otherwise.
    return ok ? u'.' : u',';
}

} // namespace shell
