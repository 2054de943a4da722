/*
 * Tests the managers for product parameters, per-site custom-field definitions, their paired item
 * and value lists, blog posts, and the assignment of custom fields to categories. Each test runs
 * against a test database and a scripted interaction that queues answers and records every message
 * and question. The tests compare both stored rows and the exact transcript, so message wording
 * and the order in which saves validate their input are pinned down. The fixtures empty only the
 * tables their tests touch.
 */
#include <gtest/gtest.h>

#include "managers/blogs.h"
#include "managers/category_custom_fields.h"
#include "managers/custom_fields.h"
#include "managers/parameters.h"
#include "list_columns.h"
#include "support/scripted_interaction.h"
#include "support/test_db.h"

using namespace Qt::StringLiterals;
using testing_support::ScriptedInteraction;
using testing_support::listedColumn;

namespace {

// Parameters, custom-field definitions and blog posts.
class SiteDefinitionsTest : public testing_support::DatabaseSuite<SiteDefinitionsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        // The translations table is emptied too, because knowPhrases fills it for the parameter
        // saves.
        db->truncate({u"parameters"_s, u"custom_fields_hu"_s, u"custom_fields_sk"_s, u"blogs"_s,
                      u"laptop_adatbazis_forditasok"_s});
    }
    // Dictionary rows for the phrases a parameter save looks up.
    static void knowPhrases(const QStringList& phrases)
    {
        // Each phrase maps to itself for HU and to the phrase plus " sk" for SK.
        for (const QString& phrase : phrases) {
            db->addTranslation(phrase, u"HU"_s, phrase);
            db->addTranslation(phrase, u"SK"_s, phrase + u" sk"_s);
        }
    }
    ScriptedInteraction io;
};

TEST_F(SiteDefinitionsTest, ParameterList_EmptyKeyAddsNothing_RepeatedKeyIsStoredWithItsFirstValue)
{
    managers::ParameterList list;
    // A whitespace-only key is refused. Keys and values are trimmed, so " Szín " is stored as
    // "Szín".
    EXPECT_FALSE(list.add(u"  "_s, u"x"_s));
    EXPECT_TRUE(list.add(u" Szín "_s, u" fekete "_s));
    EXPECT_TRUE(list.add(u"Súly"_s, u"2 kg"_s));
    EXPECT_TRUE(list.add(u"Szín"_s, u"piros"_s));
    EXPECT_EQ(list.rows().size(), 3);
    // The third row asked for "piros" but holds "fekete": a key already in the list takes its
    // first value. The row count still grows to 3.
    const QList<managers::ParameterRow> stored{{u"Szín"_s, u"fekete"_s}, {u"Súly"_s, u"2 kg"_s},
                                               {u"Szín"_s, u"fekete"_s}};
    EXPECT_EQ(list.storedRows(), stored);
    // Editing a row sets the key's value.
    ASSERT_TRUE(list.beginEdit(2));
    list.commitEdit(u" kék "_s);
    EXPECT_FALSE(list.isEditing());
    EXPECT_EQ(list.storedRows().at(2).value, u"kék"_s);
    list.remove(1);
    EXPECT_EQ(list.rows().size(), 2);
    // The product id is the part after "|", with its minus sign kept.
    EXPECT_EQ(managers::captionProductId(u"Parameters|-1234"_s), u"-1234"_s);
}

TEST_F(SiteDefinitionsTest, ParameterSave_ReplacesTheRowsEscapedAndLooksThePhrasesUp)
{
    // Product 5's row must survive, since a save replaces only the rows of the product it names.
    db->exec(u"INSERT INTO parameters VALUES (NULL, 4, 0, 'old', 'row'), (NULL, 5, 0, 'other', 'product');"_s);
    knowPhrases({u"Kijelző 15\""_s, u"it's \\ fine"_s, u"Üres"_s});
    // Quote, apostrophe and backslash must round-trip unchanged, and an empty value is stored as
    // an empty column.
    const QList<managers::ParameterRow> rows{{u"Kijelző 15\""_s, u"it's \\ fine"_s}, {u"Üres"_s, {}}};
    ASSERT_TRUE(managers::saveParameters(db->connection(), io, u"4"_s, rows)) << io.transcript().join(u'\n').toStdString();
    EXPECT_EQ(db->rows(u"SELECT param_key, param_value FROM parameters WHERE param_product_id=4 ORDER BY param_id;"_s),
              u"Kijelző 15\"|it's \\ fine;Üres|"_s);
    EXPECT_EQ(managers::loadParameters(db->connection(), io, u"4"_s), rows);
    // Keys come from every product's rows. "old" is gone because product 4's earlier row was
    // replaced.
    EXPECT_EQ(managers::loadParameterKeys(db->connection(), io),
              (QStringList{u"Kijelző 15\""_s, u"other"_s, u"Üres"_s}));
    EXPECT_TRUE(io.transcript().isEmpty());

    // An empty list removes the product's rows.
    ASSERT_TRUE(managers::saveParameters(db->connection(), io, u"4"_s, {}));
    EXPECT_EQ(db->count(u"parameters"_s, u"param_product_id=4"_s), 0);
    EXPECT_EQ(db->count(u"parameters"_s), 1);
}

TEST_F(SiteDefinitionsTest, ParameterSave_AFailedInsertKeepsTheOldRows)
{
    db->exec(u"INSERT INTO parameters VALUES (NULL, 4, 0, 'old', 'row');"_s);
    // A key longer than the column is refused by the server.
    const QList<managers::ParameterRow> rows{{u"new"_s, u"1"_s}, {QString(300, u'k'), u"2"_s}};
    EXPECT_FALSE(managers::saveParameters(db->connection(), io, u"4"_s, rows));
    ASSERT_EQ(io.transcript().size(), 1);
    EXPECT_TRUE(io.transcript().first().startsWith(u"queryError: "_s));
    EXPECT_EQ(db->rows(u"SELECT param_key, param_value FROM parameters;"_s), u"old|row"_s);
}

TEST_F(SiteDefinitionsTest, CustomField_NameInsideAnExistingNameIsTaken_SaveChecksInOrder)
{
    // The existing name "Colors" contains "Color", so "Color" counts as taken for hu. The empty sk
    // table leaves it free.
    db->exec(u"INSERT INTO custom_fields_hu VALUES (NULL, 'Színek', 'Colors', 1, 'a', '0');"_s);
    EXPECT_FALSE(managers::CheckNameAvailability(db->connection(), u"hu"_s, u"Color"_s));
    EXPECT_TRUE(managers::CheckNameAvailability(db->connection(), u"sk"_s, u"Color"_s));
    // "Col_rs%" would match "Colors" if "_" and "%" acted as wildcards. Being reported free shows
    // they are matched literally.
    EXPECT_TRUE(managers::CheckNameAvailability(db->connection(), u"hu"_s, u"Col_rs%"_s)); // no wildcards

    const QString add = u"Record detail [add] (hu)"_s;
    managers::CustomField field;
    field.name = u"Color"_s;
    struct Step {
        const char16_t* message;
    };
    // Checks run in a fixed order: name availability, then title, then at least one item. Each
    // failing save records one message and stores nothing, as the three saves and the unchanged
    // row count show.
    EXPECT_FALSE(managers::saveCustomField(db->connection(), io, add, field));
    field.name = u"Size"_s;
    EXPECT_FALSE(managers::saveCustomField(db->connection(), io, add, field));
    field.title = u" Méret "_s;
    field.items = {u"Red"_s};
    EXPECT_FALSE(managers::saveCustomField(db->connection(), io, add, field));
    EXPECT_EQ(io.transcript(),
              (QStringList{u"message: Nem zold a pipa ezert nem tudom letrehozni. Annak a mezonek egyedinek kell lenni."_s,
                           u"message: Record must have title!"_s,
                           u"message: Record must have at least 1 item and an associated value"_s}));
    EXPECT_EQ(db->count(u"custom_fields_hu"_s), 1);
}

TEST_F(SiteDefinitionsTest, CustomField_ItemsAndValuesAreStoredJoinedAndComeBackSideBySide)
{
    managers::CustomFieldsManager manager(&db->connection(), io);
    manager.setSite(u"SK"_s);
    // The add caption carries the site lowercased, and saveCustomField receives that caption.
    const QString caption = manager.editorCaptionFor(true);
    EXPECT_EQ(caption, u"Record detail [add] (sk)"_s);
    managers::ItemValueLists lists;
    // An item with an empty value is refused.
    EXPECT_FALSE(lists.add(u"Blue"_s, {}));
    // Normalising " 1 500 " gives "1500", and normalising an empty value gives "0".
    ASSERT_TRUE(lists.add(u"Blue"_s, managers::normaliseItemValue(u" 1 500 "_s)));
    ASSERT_TRUE(lists.add(u"Red"_s, managers::normaliseItemValue({})));
    // The item added last is stored first, giving "Red|Blue" with values "0|1500". The selection
    // sits at index 0.
    EXPECT_EQ(lists.selected(), 0);
    managers::CustomField field{{}, u"Szín"_s, u"Color"_s, false, lists.items(), lists.values()};
    ASSERT_TRUE(managers::saveCustomField(db->connection(), io, caption, field));
    EXPECT_EQ(db->rows(u"SELECT cf_title, cf_name, cf_cart_atribute, cf_items, cf_values FROM custom_fields_sk;"_s),
              u"Szín|Color|0|Red|Blue|0|1500"_s);

    // editField reads the listed row back and splits the joined columns into side-by-side lists
    // again.
    ASSERT_TRUE(manager.refreshGrid());
    const auto edited = manager.editField();
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->items, (QStringList{u"Red"_s, u"Blue"_s}));
    EXPECT_EQ(edited->values, (QStringList{u"0"_s, u"1500"_s}));
    managers::CustomField changed = *edited;
    changed.title = u"Colour"_s;
    // The edit caption makes the same save update the existing row instead of adding one, so
    // cf_title changes in place.
    ASSERT_TRUE(managers::saveCustomField(db->connection(), io, manager.editorCaptionFor(false), changed));
    EXPECT_EQ(db->scalar(u"SELECT cf_title FROM custom_fields_sk;"_s), u"Colour"_s);
    EXPECT_TRUE(io.transcript().isEmpty());

    manager.setSearch(u"_"_s); // a literal underscore, not any character
    manager.refreshGrid();
    EXPECT_EQ(manager.rowCount(), 0);
    // "Blu" is found in the stored row, while the literal "_" above matches nothing.
    manager.setSearch(u"Blu"_s);
    manager.refreshGrid();
    EXPECT_EQ(manager.rowCount(), 1);
}

TEST_F(SiteDefinitionsTest, ItemValueLists_MoveBothListsTogether)
{
    using Lists = managers::ItemValueLists;
    struct Case {
        const char* name;
        bool (Lists::*command)(shell::Interaction&);
        int selected;
        QStringList items;
        QString message;
    };
    // Every case starts from items a,b,c paired with values 1,2,3. A refused move must leave both
    // lists unchanged and record its own message.
    const Case cases[] = {
        {"first", &Lists::moveFirst, 2, {u"c"_s, u"a"_s, u"b"_s}, {}},
        {"first at top", &Lists::moveFirst, 0, {u"a"_s, u"b"_s, u"c"_s},
         u"message: Can't move, item allready at the first position"_s},
        {"up", &Lists::moveUp, 1, {u"b"_s, u"a"_s, u"c"_s}, {}},
        {"up at top", &Lists::moveUp, 0, {u"a"_s, u"b"_s, u"c"_s},
         u"message: Can't move up, item allready at the first position"_s},
        {"down", &Lists::moveDown, 0, {u"b"_s, u"a"_s, u"c"_s}, {}},
        {"down at end", &Lists::moveDown, 2, {u"a"_s, u"b"_s, u"c"_s},
         u"message: Can't move down, item allready on the last position"_s},
        {"last", &Lists::moveLast, 0, {u"b"_s, u"c"_s, u"a"_s}, {}},
        {"last at end", &Lists::moveLast, 2, {u"a"_s, u"b"_s, u"c"_s}, u"message: Item is allready on the last position"_s},
        {"nothing selected", &Lists::moveUp, -1, {u"a"_s, u"b"_s, u"c"_s}, u"message: You have to select an item first"_s},
    };
    // A fresh interaction and fresh lists per case keep one case's transcript and order out of the
    // next.
    for (const Case& c : cases) {
        ScriptedInteraction local;
        Lists lists({u"a"_s, u"b"_s, u"c"_s}, {u"1"_s, u"2"_s, u"3"_s});
        lists.select(c.selected);
        (lists.*c.command)(local);
        EXPECT_EQ(lists.items(), c.items) << c.name;
        // Expected values are derived from the item letters: a→1, b→2, c→3. For example, moveFirst
        // from index 2 gives c,a,b, so the values must read 3,1,2, proving the two lists move
        // together.
        QStringList values;
        for (const QString& item : lists.items())
            values.append(QString::number(item.at(0).unicode() - u'a' + 1));
        EXPECT_EQ(lists.values(), values) << c.name;
        EXPECT_EQ(local.transcript(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.name;
    }
    ScriptedInteraction local;
    // Empty lists refuse moving, clearing and editing, each with a message.
    Lists empty;
    empty.moveFirst(local);
    empty.deleteAll(local);
    empty.editSelected(local);
    EXPECT_EQ(local.transcript(),
              (QStringList{u"message: No item in list"_s, u"message: No item in list"_s,
                           u"message: No item there to edit"_s}));
}

TEST_F(SiteDefinitionsTest, ItemValueLists_EditNormalisesTheValueAndDeleteAsks)
{
    managers::ItemValueLists lists({u"Red"_s, u"Blue"_s}, {u"0"_s, u"1"_s});
    lists.select(1);
    // Two answers are queued in the order the edit asks: the new item text, then its value.
    io.answerText(u"Navy"_s);
    // Normalisation drops the space and turns the decimal comma into a point: "1 500,5" becomes
    // "1500.5".
    io.answerText(u"1 500,5"_s);
    ASSERT_TRUE(lists.editSelected(io));
    EXPECT_EQ(lists.items(), (QStringList{u"Red"_s, u"Navy"_s}));
    EXPECT_EQ(lists.values(), (QStringList{u"0"_s, u"1500.5"_s}));
    // Declining the confirmation returns false and keeps both entries.
    io.answerConfirm(false);
    EXPECT_FALSE(lists.deleteSelected(io));
    io.answerConfirm(true);
    ASSERT_TRUE(lists.deleteSelected(io));
    EXPECT_EQ(lists.items(), QStringList{u"Red"_s});
    EXPECT_EQ(lists.values(), QStringList{u"0"_s});
    // Joined with "|", the same format the custom-field columns store.
    EXPECT_EQ(managers::BuildListFromListBox({u"a"_s, u"b"_s, u"c"_s}), u"a|b|c"_s);
}

// After emptying, newly inserted rows must get a different key than the deleted ones, so a stale
// key never points at a new definition.
TEST_F(SiteDefinitionsTest, DeleteAll_NeverHandsADeletedDefinitionsKeyToANewOne)
{
    db->exec(u"INSERT INTO custom_fields_hu VALUES (NULL, 'T', 'Warranty', 1, 'a', '0');"_s);
    db->exec(u"INSERT INTO blogs VALUES (NULL, 't', 'u', 'x', 'hu');"_s);
    const QString oldField = db->scalar(u"SELECT cf_id FROM custom_fields_hu;"_s);
    const QString oldBlog = db->scalar(u"SELECT blog_id FROM blogs;"_s);

    managers::CustomFieldsManager fields(&db->connection(), io);
    fields.refreshGrid();
    io.answerConfirm(true);
    ASSERT_TRUE(fields.deleteAll());
    managers::BlogsManager blogs(&db->connection(), io);
    blogs.refreshGrid();
    io.answerConfirm(true);
    ASSERT_TRUE(blogs.deleteAll());
    // The two managers ask slightly different questions: only the blogs one ends with "?".
    EXPECT_EQ(io.destructiveQuestions(), (QStringList{u"Do you really want to empty the database"_s,
                                                      u"Do you really want to empty the database?"_s}));

    db->exec(u"INSERT INTO custom_fields_hu VALUES (NULL, 'T', 'Gift wrap', 1, 'a', '0');"_s);
    db->exec(u"INSERT INTO blogs VALUES (NULL, 't', 'u', 'x', 'hu');"_s);
    EXPECT_NE(db->scalar(u"SELECT cf_id FROM custom_fields_hu;"_s), oldField);
    EXPECT_NE(db->scalar(u"SELECT blog_id FROM blogs;"_s), oldBlog);
}

TEST_F(SiteDefinitionsTest, Blogs_SiteFilterSearchAnyColumnAndDeleteAllBySite)
{
    // "gaming" sits in a title, a url and a text of different rows, so the search must look at all
    // three columns.
    db->exec(u"INSERT INTO blogs VALUES (NULL, 'Gaming tips', 'tips', 'x', 'sk'), "
             u"(NULL, 'News', 'gaming-news', 'y', 'hu'), (NULL, 'Other', 'o', 'about gaming', 'cz'), "
             u"(NULL, 'Plain', 'p', 'z', 'sk');"_s);
    managers::BlogsManager manager(&db->connection(), io);
    manager.setSite(u"SK"_s);
    ASSERT_TRUE(manager.refreshGrid());
    // The site filter keeps only sk rows, listed in reverse insertion order.
    EXPECT_EQ(listedColumn(manager.model(), u"blog_title"_s), (QStringList{u"Plain"_s, u"Gaming tips"_s}));
    manager.setSite(u"ALL"_s);
    // The search term is trimmed before matching, and ALL lifts the site filter.
    manager.setSearch(u" gaming "_s);
    ASSERT_TRUE(manager.refreshGrid());
    EXPECT_EQ(listedColumn(manager.model(), u"blog_title"_s), (QStringList{u"Other"_s, u"News"_s, u"Gaming tips"_s}));
    manager.setSite(u"HU"_s);
    manager.refreshGrid();
    EXPECT_EQ(listedColumn(manager.model(), u"blog_title"_s), QStringList{u"News"_s});

    manager.setSearch({});
    manager.setSite(u"CZ"_s);
    manager.refreshGrid();
    io.answerConfirm(true);
    // Emptying under a site filter deletes only that site's rows: 4 rows become 3.
    ASSERT_TRUE(manager.deleteAll());
    EXPECT_EQ(db->count(u"blogs"_s), 3);
    manager.setSite(u"ALL"_s);
    manager.refreshGrid();
    io.answerConfirm(true);
    ASSERT_TRUE(manager.deleteAll());
    EXPECT_EQ(db->count(u"blogs"_s), 0);
}

TEST_F(SiteDefinitionsTest, BlogSave_ChecksInOrderAndUpdatesUnderTheStoredLowerCaseSite)
{
    // The fields run key, site, title, url, text, so the site starts empty. The saves below show
    // the check order: site, title, url, then text. A whitespace-only url counts as missing.
    managers::Blog blog{{}, {}, u" t "_s, u"u"_s, u"x"_s};
    EXPECT_FALSE(managers::saveBlog(db->connection(), io, true, blog));
    blog.site = u"CZ"_s;
    blog.title.clear();
    EXPECT_FALSE(managers::saveBlog(db->connection(), io, true, blog));
    blog.title = u"t"_s;
    blog.url = u" "_s;
    EXPECT_FALSE(managers::saveBlog(db->connection(), io, true, blog));
    blog.url = u"u"_s;
    blog.text.clear();
    EXPECT_FALSE(managers::saveBlog(db->connection(), io, true, blog));
    EXPECT_EQ(io.transcript(), (QStringList{u"message: You have to select a site first"_s,
                                            u"message: Blog need to have a title"_s,
                                            u"message: Blog need to have an url"_s,
                                            u"message: Blog entry needs to have content"_s}));
    blog.text = u"body"_s;
    ASSERT_TRUE(managers::saveBlog(db->connection(), io, true, blog));
    // The site is stored lowercased: "CZ" becomes "cz".
    EXPECT_EQ(db->rows(u"SELECT blog_title, blog_url, blog_text, blog_site FROM blogs;"_s), u"t|u|body|cz"_s);

    blog.key = db->scalar(u"SELECT blog_id FROM blogs;"_s);
    blog.title = u"renamed"_s;
    // The update matches on both the key and the lowercased site, and leaves the site column
    // unchanged.
    EXPECT_EQ(managers::blogSaveStatement(false, blog),
              u"UPDATE blogs SET blog_title='renamed', blog_url='u', blog_text='body' WHERE blog_id='"_s + blog.key
                  + u"' AND blog_site='cz';"_s);
    ASSERT_TRUE(managers::saveBlog(db->connection(), io, false, blog));
    EXPECT_EQ(db->scalar(u"SELECT blog_title FROM blogs;"_s), u"renamed"_s);
}

} // namespace

namespace {

class CategoryCustomFieldsTest : public testing_support::DatabaseSuite<CategoryCustomFieldsTest> {
protected:
    void SetUp() override
    {
        DatabaseSuite::SetUp();
        db->truncate({u"categories"_s, u"product_categories"_s, u"product_custom_fields"_s, u"custom_fields_sk"_s});
        // All three product rows sit under category 2. Only the two with 0 in the second column,
        // products 11 and 12, get assigned below.
        db->exec(u"INSERT INTO categories VALUES (1, 'Laptop', 0, -1), (2, 'HP Laptop', 1, 1), (3, 'Üres', 1, 1);"_s);
        db->exec(u"INSERT INTO product_categories VALUES (NULL, 0, 11, 2), (NULL, 0, 12, 2), (NULL, 1, 13, 2);"_s);
        // Field 7 is named Warranty, which is the name that appears in the label and in the
        // assigned rows.
        db->exec(u"INSERT INTO custom_fields_sk VALUES (7, 'Záruka', 'Warranty', 1, 'a|b', '0|1');"_s);
    }
    ScriptedInteraction io;
};

TEST_F(CategoryCustomFieldsTest, AssignTwiceAddsOnceAndDeleteAssignmentRemovesOneRowPerProduct)
{
    managers::CategoryCustomFields assignment(&db->connection(), io);
    assignment.setSite(u"SK"_s);
    ASSERT_TRUE(assignment.refreshGrid());
    const QString field = assignment.fieldLabel();
    // The label joins the field id, its name and the lowercased site with "|".
    EXPECT_EQ(field, u"7|Warranty|sk"_s);

    // Returns the number of products assigned: 2. Progress and log lines are recorded for each
    // product.
    EXPECT_EQ(assignment.apply(u"HP Laptop|1"_s, field, false), 2);
    EXPECT_EQ(io.transcript(),
              (QStringList{u"progress: :: ASSIGN :: Progress windows (Custom Field -> Category)"_s,
                           u"log: Operation Started"_s, u"log: Assigning Custom Field: Warranty To category: HP Laptop"_s,
                           u"progress: :: ASSIGN :: Progress windows (Custom Field -> Category) 1 of 2"_s,
                           u"log: Assigning Custom Field: Warranty To category: HP Laptop"_s,
                           u"progress: :: ASSIGN :: Progress windows (Custom Field -> Category) 2 of 2"_s}));
    // A second run adds nothing because both products already carry the field.
    EXPECT_EQ(assignment.apply(u"HP Laptop|1"_s, field, false), 0);
    EXPECT_EQ(db->rows(u"SELECT pcf_cf_id, pcf_product_type_id, pcf_name, pcf_product_id, pcf_site "
                       u"FROM product_custom_fields ORDER BY pcf_id;"_s),
              u"7|0|Warranty|11|sk;7|0|Warranty|12|sk"_s);
    db->exec(u"INSERT INTO product_custom_fields VALUES (NULL, 7, 0, 'Warranty', 11, 'sk');"_s);
    // With the delete flag the call removes one row per product: three rows, including the
    // inserted duplicate, minus two leaves one.
    EXPECT_EQ(assignment.apply(u"HP Laptop|1"_s, field, true), 2);
    EXPECT_EQ(db->count(u"product_custom_fields"_s), 1);

    io.clear();
    // A category with no products returns 0 and says so in a message.
    EXPECT_EQ(assignment.apply(u"Üres|1"_s, field, false), 0);
    EXPECT_TRUE(io.transcript().contains(u"message: Nem talaltam gepet ezalatt a kategoria alatt"_s));
    io.clear();
    // Neither selection names a category and nothing is written. Between them, the two calls
    // record a single message.
    EXPECT_FALSE(assignment.apply(u"N/A"_s, field, false));
    EXPECT_FALSE(assignment.apply(u"A|B|1"_s, field, false)); // a name with "|" names no category
    EXPECT_EQ(io.transcript(), QStringList{u"message: You have to select items first"_s});
    EXPECT_EQ(db->count(u"product_custom_fields"_s), 1);
}

} // namespace
