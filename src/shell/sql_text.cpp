/*
 * Escapes text for MySQL string literals and LIKE patterns; sqlQuote and sqlQuoteList wrap
 * sqlEscape, and sqlEscapeLike adds pattern escaping before it.
 */
#include "shell/sql_text.h"

namespace shell {

QString sqlEscape(const QString& value)
{
    QString out;
    // Leaves room for a few escapes; a longer result just grows.
    out.reserve(value.size() + 8);
    for (QChar c : value) {
        switch (c.unicode()) {
        case u'\'': out += u"\\'"; break;
        case u'\\': out += u"\\\\"; break;
        case 0: out += u"\\0"; break;
        case 0x1a: out += u"\\Z"; break; // Ctrl-Z ends input for some Windows clients
        default: out += c;
        }
    }
    return out;
}

QString sqlQuote(const QString& value)
{
    return u'\'' + sqlEscape(value) + u'\'';
}

// An empty list gives an empty string.
QString sqlQuoteList(const QStringList& values)
{
    QStringList quoted;
    quoted.reserve(values.size());
    for (const QString& value : values)
        quoted.append(sqlQuote(value));
    return quoted.join(u", ");
}

QString sqlEscapeLike(const QString& value)
{
    // Escape for the pattern first, then the pattern for the literal.
    QString pattern;
    pattern.reserve(value.size() + 8);
    for (QChar c : value) {
        // For example, 50%_a\b becomes 50\%\_a\\b, and sqlEscape then doubles each backslash:
        // 50\\%\\_a\\\\b.
        if (c == u'\\' || c == u'%' || c == u'_')
            pattern += u'\\';
        pattern += c;
    }
    return sqlEscape(pattern);
}

} // namespace shell
