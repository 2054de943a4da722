#include "shell/interaction.h"

using namespace Qt::StringLiterals;

namespace shell {

QString inputBox(Interaction& io, const QString& title, const QString& prompt,
                 const QString& initial)
{
    return io.askText(title, prompt, initial).value_or(initial);
}

QString queryErrorText(const QString& sql, const QString& serverMessage)
{
    return u"Error in Query: \r\r"_s + sql + u"\r\r"_s + u"SQL Return Message: "_s
        + u"\r\r"_s + serverMessage;
}

void AddMemoLine(QStringList& log, const QString& text)
{
    log.prepend(text);
    while (log.size() > 100)
        log.removeLast();
}

} // namespace shell
