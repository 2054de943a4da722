#pragma once

#include <QString>
#include <QStringList>

namespace testing_support {
class TestDatabase;
}

// Expected descriptions written by hand in tests/textgen/descriptions/*.html. A file's
// lines are joined without separators; placeholders stand for the long attribute texts,
// spelled out once in description_golden.cpp.
namespace description_golden {

enum class Form { Page, Storefront };

// The expected HTML of a golden file. translationPrefix is what the fixture's dictionary
// puts before a phrase for the site ("" for HU, "sk:" for SK), the badges' alternative
// text included.
QString expected(const QString& file, const QString& translationPrefix, Form form = Form::Page);

// The phrases the fixture's products need, and the fixture's dictionary for them: HU
// with õ and û written ő and ű, SK as "sk:" + phrase.
QStringList phrases();
void loadFixture(testing_support::TestDatabase& db);

} // namespace description_golden
