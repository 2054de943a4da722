#pragma once

// Expected column order of every table that the program fills with positional
// inserts ("INSERT INTO t VALUES (NULL, ...)") or copies column for column.
// A schema test compares each list with information_schema.COLUMNS ordered by
// ORDINAL_POSITION.  Only visible columns count: product_blogs (and its
// archive copy) carry two INVISIBLE columns after the listed ones, which a
// positional insert never sees, so the comparison should skip columns whose
// EXTRA contains "INVISIBLE".
//
// Tables whose column order nothing depends on (laptop_description,
// stuff_adatbazis, stuff_adatbazis_forditasok) are not listed.

#include <vector>

struct TableOrderCase {
    const char* table;
    std::vector<const char*> columns;
};

inline const std::vector<TableOrderCase>& tableOrderCases()
{
    // Layouts shared by several tables (per-site copies, archive copies).
    static const std::vector<const char*> laptop = {
        "id", "sorszam", "nagyraktar", "beszerzesi_link", "gyarto", "product_number",
        "tipusmegnevezes", "nev", "tipus", "processzor", "kijelzo", "memoria", "merevlemez",
        "grafikus_kartya", "optikai_meghajto", "wifi", "usb", "kartyaolvaso", "hdmi", "vga",
        "webkamera", "esata", "express_card", "bluetooth", "lan", "tv", "3g",
        "ujjlenyomat_olvaso", "kulonlegessegek", "kiegeszitok", "akkumulator",
        "operacios_rendszer", "garancia", "status", "netto_darabar", "uj_netto_darabar",
        "tobbletnyeresegek", "kedvezmenyek", "published", "special", "billentyuzet",
        "extra_mezo"};
    static const std::vector<const char*> module = {
        "mod_id", "mod_position", "mod_box_caption", "mod_box_caption_visible", "mod_text",
        "mod_product_type_id", "mod_product_id"};
    static const std::vector<const char*> category = {
        "cat_id", "cat_category_name", "cat_category_level", "cat_category_parent_id"};
    static const std::vector<const char*> customField = {
        "cf_id", "cf_title", "cf_name", "cf_cart_atribute", "cf_items", "cf_values"};
    static const std::vector<const char*> marker = {"a_id", "a_product_id"};
    static const std::vector<const char*> extraProperty = {
        "ex_id", "ex_site", "ex_text", "ex_product_type_id", "ex_product_id"};
    static const std::vector<const char*> fixedPrice = {
        "fix_id", "fix_product_id", "fix_product_type_id", "fix_ar_hu", "fix_ar_sk", "fix_ar_cz"};
    static const std::vector<const char*> dataSheet = {
        "pa_id", "pa_product_id", "pa_product_type_id", "pa_adatlap"};
    static const std::vector<const char*> productBlog = {
        "prod_blog_id", "prod_blog_blog_id", "prod_blog_product_type_id",
        "prod_blog_product_id", "prod_blog_title"};
    static const std::vector<const char*> productCategory = {
        "prod_cat_id", "prod_cat_type_id", "prod_cat_product_id", "prod_cat_category_id"};
    static const std::vector<const char*> productCurrency = {
        "prod_val_id", "prod_val_product_type_id", "prod_val_product_id", "prod_val_valuta"};

    static const std::vector<TableOrderCase> cases = {
        {"laptop_adatbazis", laptop},
        {"fieldnames", {"id", "fieldname", "realname", "width", "visible"}},

        {"product_categories", productCategory},
        {"product_raktaron", {"prod_rak_id", "prod_rak_product_type_id", "prod_rak_product_id"}},
        {"product_valuta", productCurrency},
        {"fix_arak", fixedPrice},
        {"product_adatlap", dataSheet},
        {"extra_jellemzo", extraProperty},
        {"parameters",
         {"param_id", "param_product_id", "param_product_type_id", "param_key", "param_value"}},
        {"modules", module},
        {"modules_hu", module},
        {"modules_sk", module},
        {"modules_cz", module},
        {"product_custom_fields",
         {"pcf_id", "pcf_cf_id", "pcf_product_type_id", "pcf_name", "pcf_product_id", "pcf_site"}},
        {"product_blogs", productBlog},
        {"related_products",
         {"rel_id", "rel_product_id", "rel_product_type_id", "rel_related_product_id",
          "rel_related_product_type_id", "rel_product_name"}},
        // The sixth column holds the category's name as shown in the tree; its
        // name is ours.
        {"related_categories",
         {"rel_id", "rel_product_id", "rel_product_type_id", "rel_related_cat_id",
          "rel_related_cat_type_id", "rel_related_cat_name"}},
        // The two image flags sit between site and title; their names are ours.
        {"jellemzok",
         {"jell_id", "jell_gep_id", "jell_site", "jell_need_image_green", "jell_need_image_red",
          "jell_title", "jell_value"}},

        {"temporary_ids", {"tmp_id", "tmp_machine", "tmp_held_since"}},

        {"a_betu", marker},
        {"b_betu", marker},

        {"categories", category},
        {"stuff_categories", category},
        {"category_implications",
         {"impl_id", "impl_parent_category_id", "impl_parent_category_name",
          "impl_child_category_id"}},

        {"custom_fields_hu", customField},
        {"custom_fields_sk", customField},
        {"custom_fields_cz", customField},
        {"blogs", {"blog_id", "blog_title", "blog_url", "blog_text", "blog_site"}},

        {"exchange_rates", {"er_id", "er_from", "er_to", "er_value"}},
        {"taxes", {"tax_id", "tax_country", "tax_value"}},
        {"profit_margins", {"profit_id", "profit_from", "profit_to", "profit_value"}},

        // id and name first, then the wholesaler-site login (names ours).
        {"nagyraktarak", {"id", "megnevezes", "felhasznalo", "jelszo"}},
        {"exclusion_warehouse", {"ex_wh_id", "ex_wh_wh_id", "ex_wh_site", "ex_wh_manufacturer"}},

        {"laptop_adatbazis_forditasok", {"id", "szocikk", "language", "forditas"}},

        // Archive copies: same columns, same order as their source tables.
        {"archive_laptop_adatbazis", laptop},
        {"archive_extra_jellemzo", extraProperty},
        {"archive_fix_arak", fixedPrice},
        {"archive_modules_hu", module},
        {"archive_modules_sk", module},
        {"archive_modules_cz", module},
        {"archive_product_adatlap", dataSheet},
        {"archive_product_blogs", productBlog},
        {"archive_product_categories", productCategory},
        {"archive_product_valuta", productCurrency},
        {"archive_categories", category},
    };
    return cases;
}
