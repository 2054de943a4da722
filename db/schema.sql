-- Varnoka catalogue database: every table the program reads or writes.
--
-- Load into an empty (or existing) database:  mariadb <dbname> < db/schema.sql
-- Every statement is CREATE TABLE (or INDEX) IF NOT EXISTS, or adds a key only where it
-- is missing (see the end), so loading it twice is harmless.
--
-- House rules that shape the tables:
--  * The first column of every table is an auto-increment integer key.  The
--    program inserts whole rows positionally (INSERT INTO t VALUES (NULL, ...)),
--    so the column order below is part of the contract: never reorder columns,
--    only append, and check every positional INSERT when you do.
--  * Every value arrives as a quoted literal.  Anything that is not a key, a
--    flag, a level or a width is therefore stored as text (prices and margins
--    too, as numeric text with "." as decimal point), so the strict SQL mode
--    never rejects a typed-in value.
--  * Flags are TINYINT(1) holding 0/1 and are written as '0'/'1'.  The text
--    'True'/'False' is rejected in strict mode: copy flags as digits.
--  * Text columns are NOT NULL DEFAULT '' so that x='' matches an unset value
--    and inserts with a column list may leave them out.
--  * A row that belongs to a product carries its id and a product type:
--    0 = row of laptop_adatbazis, 1 = row of stuff_adatbazis.  While a new
--    product is being entered its side rows carry the negative temporary id,
--    so product-id columns are signed.

SET NAMES utf8mb4;

-- ---------------------------------------------------------------------------
-- Products
-- ---------------------------------------------------------------------------

-- The product master table.  42 columns; the record window and the workbook
-- import insert all of them positionally in exactly this order, and the grid
-- addresses columns by this index (0..41).
CREATE TABLE IF NOT EXISTS laptop_adatbazis (
  id                 INT NOT NULL AUTO_INCREMENT,
  sorszam            VARCHAR(64)  NOT NULL DEFAULT '',  -- shop serial number; "AKC" serials are hand-numbered offers
  nagyraktar         VARCHAR(255) NOT NULL DEFAULT '',  -- wholesaler, as chosen from nagyraktarak (name|id)
  beszerzesi_link    TEXT         NOT NULL DEFAULT '',  -- product page at the supplier
  gyarto             VARCHAR(255) NOT NULL DEFAULT '',
  product_number     VARCHAR(255) NOT NULL DEFAULT '',  -- manufacturer part number, matched against price lists
  tipusmegnevezes    VARCHAR(255) NOT NULL DEFAULT '',
  nev                VARCHAR(255) NOT NULL DEFAULT '',
  tipus              VARCHAR(255) NOT NULL DEFAULT '',
  -- component records: fields joined by "|", several records by "^"
  processzor         TEXT NOT NULL DEFAULT '',
  kijelzo            TEXT NOT NULL DEFAULT '',
  memoria            TEXT NOT NULL DEFAULT '',
  merevlemez         TEXT NOT NULL DEFAULT '',
  grafikus_kartya    TEXT NOT NULL DEFAULT '',
  optikai_meghajto   TEXT NOT NULL DEFAULT '',
  wifi               TEXT NOT NULL DEFAULT '',
  usb                TEXT NOT NULL DEFAULT '',
  kartyaolvaso       TEXT NOT NULL DEFAULT '',
  hdmi               TEXT NOT NULL DEFAULT '',
  vga                TEXT NOT NULL DEFAULT '',
  webkamera          TEXT NOT NULL DEFAULT '',
  esata              TEXT NOT NULL DEFAULT '',
  express_card       TEXT NOT NULL DEFAULT '',
  bluetooth          TEXT NOT NULL DEFAULT '',
  lan                TEXT NOT NULL DEFAULT '',
  tv                 TEXT NOT NULL DEFAULT '',
  `3g`               TEXT NOT NULL DEFAULT '',
  ujjlenyomat_olvaso TEXT NOT NULL DEFAULT '',
  kulonlegessegek    TEXT NOT NULL DEFAULT '',  -- free text
  kiegeszitok        TEXT NOT NULL DEFAULT '',  -- free text
  akkumulator        TEXT NOT NULL DEFAULT '',
  operacios_rendszer TEXT NOT NULL DEFAULT '',
  garancia           TEXT NOT NULL DEFAULT '',
  `status`           TEXT NOT NULL DEFAULT '',  -- availability text, translated per site
  netto_darabar      VARCHAR(64)  NOT NULL DEFAULT '0',  -- numeric text
  uj_netto_darabar   VARCHAR(64)  NOT NULL DEFAULT '0',  -- numeric text
  tobbletnyeresegek  VARCHAR(255) NOT NULL DEFAULT '0|0|0',  -- extra margin HU|SK|CZ
  kedvezmenyek       VARCHAR(255) NOT NULL DEFAULT '0|0|0',  -- discount HU|SK|CZ
  published          TINYINT(1)   NOT NULL DEFAULT 0,
  special            TINYINT(1)   NOT NULL DEFAULT 0,
  billentyuzet       TEXT NOT NULL DEFAULT '',
  extra_mezo         TEXT NOT NULL DEFAULT '',  -- shown after the product name
  PRIMARY KEY (id),
  -- Not UNIQUE: the program checks serial availability itself and older
  -- catalogues do hold duplicates.
  KEY idx_laptop_sorszam (sorszam),
  KEY idx_laptop_product_number (product_number),
  KEY idx_laptop_gyarto (gyarto),
  KEY idx_laptop_nagyraktar (nagyraktar),
  -- the status bar counts these every two seconds
  KEY idx_laptop_published (published),
  KEY idx_laptop_special (special)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;
-- The status bar's five product counts in one pass over this narrow index
-- (also added to a database made before it existed).
CREATE INDEX IF NOT EXISTS idx_laptop_flags ON laptop_adatbazis (published, special);

-- Accessories and software: the second product table (product type 1).
-- Same meaning as the laptop columns of the same name, without components.
CREATE TABLE IF NOT EXISTS stuff_adatbazis (
  id                INT NOT NULL AUTO_INCREMENT,
  sorszam           VARCHAR(64)  NOT NULL DEFAULT '',
  nagyraktar        VARCHAR(255) NOT NULL DEFAULT '',
  beszerzesi_link   TEXT         NOT NULL DEFAULT '',
  gyarto            VARCHAR(255) NOT NULL DEFAULT '',
  product_number    VARCHAR(255) NOT NULL DEFAULT '',
  nev               VARCHAR(255) NOT NULL DEFAULT '',
  tipus             VARCHAR(255) NOT NULL DEFAULT '',
  garancia          TEXT         NOT NULL DEFAULT '',
  netto_darabar     VARCHAR(64)  NOT NULL DEFAULT '0',
  uj_netto_darabar  VARCHAR(64)  NOT NULL DEFAULT '0',
  `status`          TEXT         NOT NULL DEFAULT '',
  tobbletnyeresegek VARCHAR(255) NOT NULL DEFAULT '0|0|0',
  kedvezmenyek      VARCHAR(255) NOT NULL DEFAULT '0|0|0',
  published         TINYINT(1)   NOT NULL DEFAULT 0,
  special           TINYINT(1)   NOT NULL DEFAULT 0,
  extra_mezo        TEXT         NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY idx_stuff_sorszam (sorszam),
  KEY idx_stuff_product_number (product_number)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Grid captions, widths and visibility, one row per column name of the two
-- product tables.  realname 'NA' marks a row to be thrown away.
CREATE TABLE IF NOT EXISTS fieldnames (
  id        INT NOT NULL AUTO_INCREMENT,
  fieldname VARCHAR(64)  NOT NULL DEFAULT '',
  realname  VARCHAR(255) NOT NULL DEFAULT '',
  width     INT          NOT NULL DEFAULT 10,  -- pixels
  visible   TINYINT(1)   NOT NULL DEFAULT 1,
  PRIMARY KEY (id),
  KEY idx_fieldnames_fieldname (fieldname)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Per-product side rows
-- ---------------------------------------------------------------------------

-- Category assignments.  prod_cat_type_id 0: categories + laptop_adatbazis,
-- 1: stuff_categories + stuff_adatbazis.
CREATE TABLE IF NOT EXISTS product_categories (
  prod_cat_id          INT NOT NULL AUTO_INCREMENT,
  prod_cat_type_id     TINYINT NOT NULL DEFAULT 0,
  prod_cat_product_id  INT NOT NULL DEFAULT 0,
  prod_cat_category_id INT NOT NULL DEFAULT 0,  -- cat_id
  PRIMARY KEY (prod_cat_id),
  -- a product is in a category once (also across the servers of a cluster)
  UNIQUE KEY uq_prod_cat_pair (prod_cat_product_id, prod_cat_type_id, prod_cat_category_id),
  KEY idx_prod_cat_product (prod_cat_product_id, prod_cat_type_id),
  KEY idx_prod_cat_category (prod_cat_category_id, prod_cat_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stock flag: a product is in stock exactly when it has a row here.
CREATE TABLE IF NOT EXISTS product_raktaron (
  prod_rak_id              INT NOT NULL AUTO_INCREMENT,
  prod_rak_product_type_id TINYINT NOT NULL DEFAULT 0,
  prod_rak_product_id      INT NOT NULL DEFAULT 0,
  PRIMARY KEY (prod_rak_id),
  UNIQUE KEY uq_prod_rak_product (prod_rak_product_id, prod_rak_product_type_id),
  KEY idx_prod_rak_type (prod_rak_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Currency of the purchase price (EUR when a product has no row).
CREATE TABLE IF NOT EXISTS product_valuta (
  prod_val_id              INT NOT NULL AUTO_INCREMENT,
  prod_val_product_type_id TINYINT NOT NULL DEFAULT 0,
  prod_val_product_id      INT NOT NULL DEFAULT 0,
  prod_val_valuta          VARCHAR(32) NOT NULL DEFAULT '',  -- EUR, HUF, CZK ...
  PRIMARY KEY (prod_val_id),
  KEY idx_prod_val_product (prod_val_product_id, prod_val_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Fixed selling prices per site; the column of a site is "fix_ar_" + language code.
CREATE TABLE IF NOT EXISTS fix_arak (
  fix_id              INT NOT NULL AUTO_INCREMENT,
  fix_product_id      INT NOT NULL DEFAULT 0,
  fix_product_type_id TINYINT NOT NULL DEFAULT 0,
  fix_ar_hu           VARCHAR(64) NOT NULL DEFAULT '0',  -- numeric text
  fix_ar_sk           VARCHAR(64) NOT NULL DEFAULT '0',
  fix_ar_cz           VARCHAR(64) NOT NULL DEFAULT '0',
  PRIMARY KEY (fix_id),
  KEY idx_fix_product (fix_product_id, fix_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Data-sheet flag ("Adatlap elkészítve"): 1 = the data sheet is finished.
CREATE TABLE IF NOT EXISTS product_adatlap (
  pa_id              INT NOT NULL AUTO_INCREMENT,
  pa_product_id      INT NOT NULL DEFAULT 0,
  pa_product_type_id TINYINT NOT NULL DEFAULT 0,
  pa_adatlap         TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (pa_id),
  KEY idx_pa_product (pa_product_id, pa_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Site-specific extra property texts.  ex_site holds the lower-case language code.
CREATE TABLE IF NOT EXISTS extra_jellemzo (
  ex_id              INT NOT NULL AUTO_INCREMENT,
  ex_site            VARCHAR(64) NOT NULL DEFAULT '',
  ex_text            TEXT        NOT NULL DEFAULT '',
  ex_product_type_id TINYINT     NOT NULL DEFAULT 0,
  ex_product_id      INT         NOT NULL DEFAULT 0,
  PRIMARY KEY (ex_id),
  KEY idx_ex_product (ex_product_id, ex_product_type_id, ex_site)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Free key/value parameters of a product (keys may repeat).
CREATE TABLE IF NOT EXISTS parameters (
  param_id              INT NOT NULL AUTO_INCREMENT,
  param_product_id      INT NOT NULL DEFAULT 0,
  param_product_type_id TINYINT NOT NULL DEFAULT 0,
  param_key             VARCHAR(255) NOT NULL DEFAULT '',
  param_value           TEXT         NOT NULL DEFAULT '',
  PRIMARY KEY (param_id),
  KEY idx_param_product (param_product_id, param_product_type_id),
  KEY idx_param_key (param_key)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Content modules (boxes on the product page).  The per-site tables are what
-- the shops show; the plain `modules` table is only touched by the clone copy,
-- the discard of a new product and Delete.
CREATE TABLE IF NOT EXISTS modules (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',  -- top, bottom, processzor_top, ...
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',  -- HTML
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_mod_product (mod_product_id, mod_product_type_id, mod_position)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS modules_hu (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_mod_hu_product (mod_product_id, mod_product_type_id, mod_position)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS modules_sk (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_mod_sk_product (mod_product_id, mod_product_type_id, mod_position)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS modules_cz (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_mod_cz_product (mod_product_id, mod_product_type_id, mod_position)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Custom-field values of a product per site (pcf_site: lower-case language code).
CREATE TABLE IF NOT EXISTS product_custom_fields (
  pcf_id              INT NOT NULL AUTO_INCREMENT,
  pcf_cf_id           INT NOT NULL DEFAULT 0,  -- cf_id in custom_fields_<site>
  pcf_product_type_id TINYINT NOT NULL DEFAULT 0,
  pcf_name            VARCHAR(255) NOT NULL DEFAULT '',  -- cf_name, kept with the row
  pcf_product_id      INT NOT NULL DEFAULT 0,
  pcf_site            VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (pcf_id),
  KEY idx_pcf_product (pcf_product_id, pcf_product_type_id, pcf_site),
  KEY idx_pcf_cf (pcf_cf_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Blog posts attached to a product.  Rows are copied positionally with five
-- values, so the url and text copies are INVISIBLE: they stay out of
-- SELECT * and of INSERT ... VALUES, but can still be named in a search.
CREATE TABLE IF NOT EXISTS product_blogs (
  prod_blog_id              INT NOT NULL AUTO_INCREMENT,
  prod_blog_blog_id         INT NOT NULL DEFAULT 0,  -- blog_id
  prod_blog_product_type_id TINYINT NOT NULL DEFAULT 0,
  prod_blog_product_id      INT NOT NULL DEFAULT 0,
  prod_blog_title           TEXT NOT NULL DEFAULT '',
  prod_blog_url             TEXT NOT NULL DEFAULT '' INVISIBLE,
  prod_blog_text            MEDIUMTEXT NOT NULL DEFAULT '' INVISIBLE,
  PRIMARY KEY (prod_blog_id),
  KEY idx_prod_blog_product (prod_blog_product_id, prod_blog_product_type_id),
  KEY idx_prod_blog_blog (prod_blog_blog_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Products shown as related to a product.
CREATE TABLE IF NOT EXISTS related_products (
  rel_id                      INT NOT NULL AUTO_INCREMENT,
  rel_product_id              INT NOT NULL DEFAULT 0,
  rel_product_type_id         TINYINT NOT NULL DEFAULT 0,
  rel_related_product_id      INT NOT NULL DEFAULT 0,
  rel_related_product_type_id TINYINT NOT NULL DEFAULT 0,  -- 0 laptop_adatbazis, 1 stuff_adatbazis
  rel_product_name            TEXT NOT NULL DEFAULT '',    -- generated HU name of the related product
  PRIMARY KEY (rel_id),
  UNIQUE KEY uq_rel_prod_pair (rel_product_id, rel_product_type_id, rel_related_product_id,
                               rel_related_product_type_id),
  KEY idx_rel_prod_product (rel_product_id, rel_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Categories shown as related to a product.
CREATE TABLE IF NOT EXISTS related_categories (
  rel_id                  INT NOT NULL AUTO_INCREMENT,
  rel_product_id          INT NOT NULL DEFAULT 0,
  rel_product_type_id     TINYINT NOT NULL DEFAULT 0,
  rel_related_cat_id      INT NOT NULL DEFAULT 0,
  rel_related_cat_type_id TINYINT NOT NULL DEFAULT 0,  -- 0 categories, 1 stuff_categories
  rel_related_cat_name    VARCHAR(255) NOT NULL DEFAULT '',  -- node text as shown in the tree
  PRIMARY KEY (rel_id),
  KEY idx_rel_cat_product (rel_product_id, rel_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Stored descriptions.  lt_site is the upper-case site code, lt_description_type
-- 'LD' (long) or 'SD' (short).  Laptop products only, hence no type column.
CREATE TABLE IF NOT EXISTS laptop_description (
  lt_id               INT NOT NULL AUTO_INCREMENT,
  lt_laptop_id        INT NOT NULL DEFAULT 0,
  lt_site             VARCHAR(16) NOT NULL DEFAULT '',
  lt_description      MEDIUMTEXT  NOT NULL DEFAULT '',
  lt_description_type VARCHAR(16) NOT NULL DEFAULT '',
  PRIMARY KEY (lt_id),
  KEY idx_lt_product (lt_laptop_id, lt_site, lt_description_type)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Characteristics of a product.  jell_site: 'all', a lower-case language code,
-- or 'none' for a row that belongs to no site.
CREATE TABLE IF NOT EXISTS jellemzok (
  jell_id               INT NOT NULL AUTO_INCREMENT,
  jell_gep_id           INT NOT NULL DEFAULT 0,  -- product id
  jell_site             VARCHAR(16) NOT NULL DEFAULT 'all',
  jell_need_image_green TINYINT(1)  NOT NULL DEFAULT 0,
  jell_need_image_red   TINYINT(1)  NOT NULL DEFAULT 0,
  jell_title            TEXT        NOT NULL DEFAULT '',
  jell_value            TEXT        NOT NULL DEFAULT '',
  PRIMARY KEY (jell_id),
  KEY idx_jell_gep (jell_gep_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Temporary ids of new products: a record window holds the id -tmp_id while its
-- product is unsaved.  The key is the counter the ids come from; it only grows
-- (never TRUNCATE this table), so no id is handed out twice.  It starts above the
-- -1..-100000 that earlier versions drew at random.  A row is a hold: the machine
-- that holds the id and since when.
CREATE TABLE IF NOT EXISTS temporary_ids (
  tmp_id         INT NOT NULL AUTO_INCREMENT,
  tmp_machine    VARCHAR(255) NOT NULL DEFAULT '',
  tmp_held_since DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP,
  PRIMARY KEY (tmp_id),
  KEY idx_tmp_machine (tmp_machine)
) ENGINE=InnoDB AUTO_INCREMENT=100001 DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Export markers
-- ---------------------------------------------------------------------------

-- "A": products changed since the last export, at most one row per product.
CREATE TABLE IF NOT EXISTS a_betu (
  a_id         INT NOT NULL AUTO_INCREMENT,
  a_product_id INT NOT NULL DEFAULT 0,
  PRIMARY KEY (a_id),
  UNIQUE KEY uq_a_betu_product (a_product_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- "B": the frozen export set copied from A (same columns as a_betu on purpose).
CREATE TABLE IF NOT EXISTS b_betu (
  a_id         INT NOT NULL AUTO_INCREMENT,
  a_product_id INT NOT NULL DEFAULT 0,
  PRIMARY KEY (a_id),
  UNIQUE KEY uq_b_betu_product (a_product_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Category trees
-- ---------------------------------------------------------------------------

-- Shop categories of the laptop products.  Categories are identified by name
-- and level: 0 main category (parent -1), 1 manufacturer, 2 series.
CREATE TABLE IF NOT EXISTS categories (
  cat_id                 INT NOT NULL AUTO_INCREMENT,
  cat_category_name      VARCHAR(255) NOT NULL DEFAULT '',
  cat_category_level     INT NOT NULL DEFAULT 0,
  cat_category_parent_id INT NOT NULL DEFAULT -1,
  PRIMARY KEY (cat_id),
  KEY idx_cat_name_level (cat_category_name, cat_category_level, cat_category_parent_id),
  KEY idx_cat_parent (cat_category_parent_id, cat_category_level)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Category tree of the accessories, same layout.
CREATE TABLE IF NOT EXISTS stuff_categories (
  cat_id                 INT NOT NULL AUTO_INCREMENT,
  cat_category_name      VARCHAR(255) NOT NULL DEFAULT '',
  cat_category_level     INT NOT NULL DEFAULT 0,
  cat_category_parent_id INT NOT NULL DEFAULT -1,
  PRIMARY KEY (cat_id),
  KEY idx_stuff_cat_name_level (cat_category_name, cat_category_level, cat_category_parent_id),
  KEY idx_stuff_cat_parent (cat_category_parent_id, cat_category_level)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Membership in a trigger (child) category implies the parent category.
-- One row per (implied, trigger) pair; the parent's name is kept for the grid.
CREATE TABLE IF NOT EXISTS category_implications (
  impl_id                   INT NOT NULL AUTO_INCREMENT,
  impl_parent_category_id   INT NOT NULL DEFAULT 0,
  impl_parent_category_name VARCHAR(255) NOT NULL DEFAULT '',
  impl_child_category_id    INT NOT NULL DEFAULT 0,
  PRIMARY KEY (impl_id),
  UNIQUE KEY uq_impl_pair (impl_parent_category_id, impl_child_category_id),
  KEY idx_impl_parent (impl_parent_category_id),
  KEY idx_impl_child (impl_child_category_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Site content definitions
-- ---------------------------------------------------------------------------

-- Custom-field definitions, one table per site.  cf_items and cf_values are
-- parallel "|" lists: the n-th value is the price of the n-th item.
-- cf_name must be unique within a site (checked by the editor).
CREATE TABLE IF NOT EXISTS custom_fields_hu (
  cf_id            INT NOT NULL AUTO_INCREMENT,
  cf_title         VARCHAR(255) NOT NULL DEFAULT '',
  cf_name          VARCHAR(255) NOT NULL DEFAULT '',
  cf_cart_atribute TINYINT(1)   NOT NULL DEFAULT 1,
  cf_items         TEXT         NOT NULL DEFAULT '',
  cf_values        TEXT         NOT NULL DEFAULT '',
  PRIMARY KEY (cf_id),
  KEY idx_cf_hu_name (cf_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS custom_fields_sk (
  cf_id            INT NOT NULL AUTO_INCREMENT,
  cf_title         VARCHAR(255) NOT NULL DEFAULT '',
  cf_name          VARCHAR(255) NOT NULL DEFAULT '',
  cf_cart_atribute TINYINT(1)   NOT NULL DEFAULT 1,
  cf_items         TEXT         NOT NULL DEFAULT '',
  cf_values        TEXT         NOT NULL DEFAULT '',
  PRIMARY KEY (cf_id),
  KEY idx_cf_sk_name (cf_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS custom_fields_cz (
  cf_id            INT NOT NULL AUTO_INCREMENT,
  cf_title         VARCHAR(255) NOT NULL DEFAULT '',
  cf_name          VARCHAR(255) NOT NULL DEFAULT '',
  cf_cart_atribute TINYINT(1)   NOT NULL DEFAULT 1,
  cf_items         TEXT         NOT NULL DEFAULT '',
  cf_values        TEXT         NOT NULL DEFAULT '',
  PRIMARY KEY (cf_id),
  KEY idx_cf_cz_name (cf_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Blog posts of the sites (blog_site: lower-case language code).
CREATE TABLE IF NOT EXISTS blogs (
  blog_id    INT NOT NULL AUTO_INCREMENT,
  blog_title TEXT        NOT NULL DEFAULT '',
  blog_url   TEXT        NOT NULL DEFAULT '',
  blog_text  MEDIUMTEXT  NOT NULL DEFAULT '',
  blog_site  VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (blog_id),
  KEY idx_blog_site (blog_site)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Rate tables.  Values are kept as typed (numeric text); the price
-- calculation normalises them when it reads them.  The newest row of a key wins.
-- ---------------------------------------------------------------------------

-- A price in er_from is multiplied by er_value to get er_to.
CREATE TABLE IF NOT EXISTS exchange_rates (
  er_id    INT NOT NULL AUTO_INCREMENT,
  er_from  VARCHAR(32) NOT NULL DEFAULT '',  -- currency code
  er_to    VARCHAR(32) NOT NULL DEFAULT '',
  er_value VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (er_id),
  KEY idx_er_pair (er_from, er_to)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- VAT per site in whole percent; tax_country is the lower-case language code.
CREATE TABLE IF NOT EXISTS taxes (
  tax_id      INT NOT NULL AUTO_INCREMENT,
  tax_country VARCHAR(32) NOT NULL DEFAULT '',
  tax_value   VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (tax_id),
  KEY idx_tax_country (tax_country)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Margin in percent for goods bought in profit_from (supplier country) and
-- sold on site profit_to (HU, SK, CZ).
CREATE TABLE IF NOT EXISTS profit_margins (
  profit_id    INT NOT NULL AUTO_INCREMENT,
  profit_from  VARCHAR(32) NOT NULL DEFAULT '',
  profit_to    VARCHAR(32) NOT NULL DEFAULT '',
  profit_value VARCHAR(64) NOT NULL DEFAULT '',
  PRIMARY KEY (profit_id),
  KEY idx_profit_pair (profit_from, profit_to)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Suppliers
-- ---------------------------------------------------------------------------

-- Wholesalers.  The login to the wholesaler's site is kept for the staff only;
-- the program never reads it.
CREATE TABLE IF NOT EXISTS nagyraktarak (
  id          INT NOT NULL AUTO_INCREMENT,
  megnevezes  VARCHAR(255) NOT NULL DEFAULT '',  -- the text stored in laptop_adatbazis.nagyraktar
  felhasznalo VARCHAR(255) NOT NULL DEFAULT '',
  jelszo      VARCHAR(255) NOT NULL DEFAULT '',
  PRIMARY KEY (id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Products of a wholesaler (optionally of one manufacturer) excluded from a site.
CREATE TABLE IF NOT EXISTS exclusion_warehouse (
  ex_wh_id           INT NOT NULL AUTO_INCREMENT,
  ex_wh_wh_id        INT NOT NULL DEFAULT 0,            -- nagyraktarak.id
  ex_wh_site         VARCHAR(16)  NOT NULL DEFAULT '',  -- upper-case site code
  ex_wh_manufacturer VARCHAR(255) NOT NULL DEFAULT '',  -- as stored in gyarto
  PRIMARY KEY (ex_wh_id),
  KEY idx_ex_wh_wh (ex_wh_wh_id),
  KEY idx_ex_wh_site (ex_wh_site, ex_wh_manufacturer)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Translation dictionaries.  szocikk is the Hungarian source phrase (can be a
-- whole sentence or an HTML fragment), language the upper-case site code.
-- A phrase may have several rows per language; the newest one wins.  Phrases
-- and translations compare exactly (binary, trailing blanks count): "Ké" and
-- "Kè" are different keys.
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS laptop_adatbazis_forditasok (
  id         INT NOT NULL AUTO_INCREMENT,
  szocikk    TEXT COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  `language` VARCHAR(32) NOT NULL DEFAULT '',
  forditas   TEXT COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY idx_forditas_lookup (szocikk(255), `language`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS stuff_adatbazis_forditasok (
  id         INT NOT NULL AUTO_INCREMENT,
  szocikk    TEXT COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  `language` VARCHAR(32) NOT NULL DEFAULT '',
  forditas   TEXT COLLATE utf8mb4_nopad_bin NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY idx_stuff_forditas_lookup (szocikk(255), `language`)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Archive copies.  "ARCHIVE THIS RECORD(S)" moves a product's row and its side
-- rows here, and every category gets an archive copy once.  Same columns in
-- the same order as the source tables; the copied key keeps its value.
-- ---------------------------------------------------------------------------

CREATE TABLE IF NOT EXISTS archive_laptop_adatbazis (
  id                 INT NOT NULL AUTO_INCREMENT,
  sorszam            VARCHAR(64)  NOT NULL DEFAULT '',
  nagyraktar         VARCHAR(255) NOT NULL DEFAULT '',
  beszerzesi_link    TEXT         NOT NULL DEFAULT '',
  gyarto             VARCHAR(255) NOT NULL DEFAULT '',
  product_number     VARCHAR(255) NOT NULL DEFAULT '',
  tipusmegnevezes    VARCHAR(255) NOT NULL DEFAULT '',
  nev                VARCHAR(255) NOT NULL DEFAULT '',
  tipus              VARCHAR(255) NOT NULL DEFAULT '',
  processzor         TEXT NOT NULL DEFAULT '',
  kijelzo            TEXT NOT NULL DEFAULT '',
  memoria            TEXT NOT NULL DEFAULT '',
  merevlemez         TEXT NOT NULL DEFAULT '',
  grafikus_kartya    TEXT NOT NULL DEFAULT '',
  optikai_meghajto   TEXT NOT NULL DEFAULT '',
  wifi               TEXT NOT NULL DEFAULT '',
  usb                TEXT NOT NULL DEFAULT '',
  kartyaolvaso       TEXT NOT NULL DEFAULT '',
  hdmi               TEXT NOT NULL DEFAULT '',
  vga                TEXT NOT NULL DEFAULT '',
  webkamera          TEXT NOT NULL DEFAULT '',
  esata              TEXT NOT NULL DEFAULT '',
  express_card       TEXT NOT NULL DEFAULT '',
  bluetooth          TEXT NOT NULL DEFAULT '',
  lan                TEXT NOT NULL DEFAULT '',
  tv                 TEXT NOT NULL DEFAULT '',
  `3g`               TEXT NOT NULL DEFAULT '',
  ujjlenyomat_olvaso TEXT NOT NULL DEFAULT '',
  kulonlegessegek    TEXT NOT NULL DEFAULT '',
  kiegeszitok        TEXT NOT NULL DEFAULT '',
  akkumulator        TEXT NOT NULL DEFAULT '',
  operacios_rendszer TEXT NOT NULL DEFAULT '',
  garancia           TEXT NOT NULL DEFAULT '',
  `status`           TEXT NOT NULL DEFAULT '',
  netto_darabar      VARCHAR(64)  NOT NULL DEFAULT '0',
  uj_netto_darabar   VARCHAR(64)  NOT NULL DEFAULT '0',
  tobbletnyeresegek  VARCHAR(255) NOT NULL DEFAULT '0|0|0',
  kedvezmenyek       VARCHAR(255) NOT NULL DEFAULT '0|0|0',
  published          TINYINT(1)   NOT NULL DEFAULT 0,
  special            TINYINT(1)   NOT NULL DEFAULT 0,
  billentyuzet       TEXT NOT NULL DEFAULT '',
  extra_mezo         TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (id),
  KEY idx_archive_laptop_sorszam (sorszam)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_extra_jellemzo (
  ex_id              INT NOT NULL AUTO_INCREMENT,
  ex_site            VARCHAR(64) NOT NULL DEFAULT '',
  ex_text            TEXT        NOT NULL DEFAULT '',
  ex_product_type_id TINYINT     NOT NULL DEFAULT 0,
  ex_product_id      INT         NOT NULL DEFAULT 0,
  PRIMARY KEY (ex_id),
  KEY idx_archive_ex_product (ex_product_id, ex_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_fix_arak (
  fix_id              INT NOT NULL AUTO_INCREMENT,
  fix_product_id      INT NOT NULL DEFAULT 0,
  fix_product_type_id TINYINT NOT NULL DEFAULT 0,
  fix_ar_hu           VARCHAR(64) NOT NULL DEFAULT '0',
  fix_ar_sk           VARCHAR(64) NOT NULL DEFAULT '0',
  fix_ar_cz           VARCHAR(64) NOT NULL DEFAULT '0',
  PRIMARY KEY (fix_id),
  KEY idx_archive_fix_product (fix_product_id, fix_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_laptop_description (
  lt_id               INT NOT NULL AUTO_INCREMENT,
  lt_laptop_id        INT NOT NULL DEFAULT 0,
  lt_site             VARCHAR(16) NOT NULL DEFAULT '',
  lt_description      MEDIUMTEXT  NOT NULL DEFAULT '',
  lt_description_type VARCHAR(16) NOT NULL DEFAULT '',
  PRIMARY KEY (lt_id),
  KEY idx_archive_lt_product (lt_laptop_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_modules_hu (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_archive_mod_hu_product (mod_product_id, mod_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_modules_sk (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_archive_mod_sk_product (mod_product_id, mod_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_modules_cz (
  mod_id                  INT NOT NULL AUTO_INCREMENT,
  mod_position            VARCHAR(255) NOT NULL DEFAULT '',
  mod_box_caption         TEXT         NOT NULL DEFAULT '',
  mod_box_caption_visible TINYINT(1)   NOT NULL DEFAULT 1,
  mod_text                MEDIUMTEXT   NOT NULL DEFAULT '',
  mod_product_type_id     TINYINT      NOT NULL DEFAULT 0,
  mod_product_id          INT          NOT NULL DEFAULT 0,
  PRIMARY KEY (mod_id),
  KEY idx_archive_mod_cz_product (mod_product_id, mod_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_product_adatlap (
  pa_id              INT NOT NULL AUTO_INCREMENT,
  pa_product_id      INT NOT NULL DEFAULT 0,
  pa_product_type_id TINYINT NOT NULL DEFAULT 0,
  pa_adatlap         TINYINT(1) NOT NULL DEFAULT 0,
  PRIMARY KEY (pa_id),
  KEY idx_archive_pa_product (pa_product_id, pa_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_product_blogs (
  prod_blog_id              INT NOT NULL AUTO_INCREMENT,
  prod_blog_blog_id         INT NOT NULL DEFAULT 0,
  prod_blog_product_type_id TINYINT NOT NULL DEFAULT 0,
  prod_blog_product_id      INT NOT NULL DEFAULT 0,
  prod_blog_title           TEXT NOT NULL DEFAULT '',
  prod_blog_url             TEXT NOT NULL DEFAULT '' INVISIBLE,
  prod_blog_text            MEDIUMTEXT NOT NULL DEFAULT '' INVISIBLE,
  PRIMARY KEY (prod_blog_id),
  KEY idx_archive_prod_blog_product (prod_blog_product_id, prod_blog_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_product_categories (
  prod_cat_id          INT NOT NULL AUTO_INCREMENT,
  prod_cat_type_id     TINYINT NOT NULL DEFAULT 0,
  prod_cat_product_id  INT NOT NULL DEFAULT 0,
  prod_cat_category_id INT NOT NULL DEFAULT 0,
  PRIMARY KEY (prod_cat_id),
  KEY idx_archive_prod_cat_product (prod_cat_product_id, prod_cat_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

CREATE TABLE IF NOT EXISTS archive_product_valuta (
  prod_val_id              INT NOT NULL AUTO_INCREMENT,
  prod_val_product_type_id TINYINT NOT NULL DEFAULT 0,
  prod_val_product_id      INT NOT NULL DEFAULT 0,
  prod_val_valuta          VARCHAR(32) NOT NULL DEFAULT '',
  PRIMARY KEY (prod_val_id),
  KEY idx_archive_prod_val_product (prod_val_product_id, prod_val_product_type_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- Filled one category at a time with a positional four-value insert.
CREATE TABLE IF NOT EXISTS archive_categories (
  cat_id                 INT NOT NULL AUTO_INCREMENT,
  cat_category_name      VARCHAR(255) NOT NULL DEFAULT '',
  cat_category_level     INT NOT NULL DEFAULT 0,
  cat_category_parent_id INT NOT NULL DEFAULT -1,
  PRIMARY KEY (cat_id)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- The catalogue lock
-- ---------------------------------------------------------------------------

-- The long writers (FIX, archive, import, ...) run one at a time per database: the
-- one running holds the row named 'catalogue', taken by an insert under the unique
-- name, so every server of a cluster sees it. The row names its holder and carries
-- a heartbeat (UTC, the server's clock); a row whose heartbeat has grown old is
-- taken over by the next writer.
CREATE TABLE IF NOT EXISTS catalogue_locks (
  lock_id         INT NOT NULL AUTO_INCREMENT,
  lock_name       VARCHAR(64)  NOT NULL DEFAULT '',
  lock_writer     VARCHAR(32)  NOT NULL DEFAULT '',  -- the command: fix, archive, import, ...
  lock_machine    VARCHAR(255) NOT NULL DEFAULT '',  -- the holder's machine
  lock_session    VARCHAR(64)  NOT NULL DEFAULT '',  -- the holder's own mark
  lock_server     VARCHAR(512) NOT NULL DEFAULT '',  -- the server the holder's session is on
  lock_connection BIGINT       NOT NULL DEFAULT 0,   -- its session there
  lock_beat       BIGINT       NOT NULL DEFAULT 0,   -- counts the heartbeats
  lock_taken      DATETIME(6)  NOT NULL DEFAULT '1970-01-01 00:00:00',
  lock_heartbeat  DATETIME(6)  NOT NULL DEFAULT '1970-01-01 00:00:00',
  PRIMARY KEY (lock_id),
  UNIQUE KEY uq_lock_name (lock_name)
) ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_unicode_ci;

-- ---------------------------------------------------------------------------
-- Keys added to a database made before them.  Rows the program treats as a set
-- were doubled where two writers met (on one server, or on two servers of a
-- cluster): each set keeps its oldest row, the number folded is shown, and the key
-- then refuses a doubled row whatever writes it.
-- ---------------------------------------------------------------------------

DELETE d FROM product_categories d JOIN product_categories k
  ON k.prod_cat_product_id = d.prod_cat_product_id AND k.prod_cat_type_id = d.prod_cat_type_id
  AND k.prod_cat_category_id = d.prod_cat_category_id AND k.prod_cat_id < d.prod_cat_id;
SELECT CONCAT('product_categories: ', ROW_COUNT(), ' doubled row(s) folded') AS folded FROM DUAL WHERE ROW_COUNT() > 0;
ALTER TABLE product_categories ADD UNIQUE KEY IF NOT EXISTS uq_prod_cat_pair
  (prod_cat_product_id, prod_cat_type_id, prod_cat_category_id);

DELETE d FROM product_raktaron d JOIN product_raktaron k
  ON k.prod_rak_product_id = d.prod_rak_product_id AND k.prod_rak_product_type_id = d.prod_rak_product_type_id
  AND k.prod_rak_id < d.prod_rak_id;
SELECT CONCAT('product_raktaron: ', ROW_COUNT(), ' doubled row(s) folded') AS folded FROM DUAL WHERE ROW_COUNT() > 0;
ALTER TABLE product_raktaron ADD UNIQUE KEY IF NOT EXISTS uq_prod_rak_product
  (prod_rak_product_id, prod_rak_product_type_id);

DELETE d FROM a_betu d JOIN a_betu k ON k.a_product_id = d.a_product_id AND k.a_id < d.a_id;
SELECT CONCAT('a_betu: ', ROW_COUNT(), ' doubled row(s) folded') AS folded FROM DUAL WHERE ROW_COUNT() > 0;
ALTER TABLE a_betu ADD UNIQUE KEY IF NOT EXISTS uq_a_betu_product (a_product_id);

DELETE d FROM b_betu d JOIN b_betu k ON k.a_product_id = d.a_product_id AND k.a_id < d.a_id;
SELECT CONCAT('b_betu: ', ROW_COUNT(), ' doubled row(s) folded') AS folded FROM DUAL WHERE ROW_COUNT() > 0;
ALTER TABLE b_betu ADD UNIQUE KEY IF NOT EXISTS uq_b_betu_product (a_product_id);

DELETE d FROM related_products d JOIN related_products k
  ON k.rel_product_id = d.rel_product_id AND k.rel_product_type_id = d.rel_product_type_id
  AND k.rel_related_product_id = d.rel_related_product_id
  AND k.rel_related_product_type_id = d.rel_related_product_type_id AND k.rel_id < d.rel_id;
SELECT CONCAT('related_products: ', ROW_COUNT(), ' doubled row(s) folded') AS folded FROM DUAL WHERE ROW_COUNT() > 0;
ALTER TABLE related_products ADD UNIQUE KEY IF NOT EXISTS uq_rel_prod_pair
  (rel_product_id, rel_product_type_id, rel_related_product_id, rel_related_product_type_id);

DELETE d FROM category_implications d JOIN category_implications k
  ON k.impl_parent_category_id = d.impl_parent_category_id AND k.impl_child_category_id = d.impl_child_category_id
  AND k.impl_id < d.impl_id;
SELECT CONCAT('category_implications: ', ROW_COUNT(), ' doubled row(s) folded') AS folded FROM DUAL WHERE ROW_COUNT() > 0;
ALTER TABLE category_implications ADD UNIQUE KEY IF NOT EXISTS uq_impl_pair
  (impl_parent_category_id, impl_child_category_id);
