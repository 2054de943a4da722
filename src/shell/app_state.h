#pragma once

#include <QString>

// The process-wide values every part of the program may read.
namespace shell {

struct AppState {
    QString applicationpath;          // executable's directory, ending in '/'
    bool override_db = false;
    QString override_db_name;
    bool disable_filterupdate = false;
    bool do_parameter_convert = false;
    bool multiselect = false;
    QChar separator = u'.';
    qint32 unique_id = -1;            // temporary id of the product being entered (the last one held)
};

AppState& appState();

// The executable's directory with a trailing '/'.
QString applicationPathOf(const QString& executablePath);

// Reads the switches override_db=NAME and disable=filterupdate. The first character
// of every argument is the switch sign and is dropped, whatever it is.
void applySwitches(const QStringList& arguments, AppState& state);

// "." when the text "1.1" converts to a number with a "." decimal point, else ",".
QChar GetValidDecimalSeparator();

} // namespace shell
