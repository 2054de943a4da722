-- Five products for the filter files: several makers, a card of each vendor (an Intel
-- chip behind an nVidia card, an unknown nVidia family, an integrated card of another
-- maker), every disk type, colour words that collide, a display record too short for
-- its columns, and a product without components in the all-in-one category.
INSERT INTO laptop_adatbazis (id, sorszam, gyarto, nev, tipus, processzor, kijelzo, grafikus_kartya, merevlemez,
  memoria, optikai_meghajto, operacios_rendszer, `3g`, ujjlenyomat_olvaso, kulonlegessegek, garancia) VALUES
  (1, '101', 'Lenovo', 'IdeaPad Z510', 'Z510 BLACK', 'Intel|Core i5-4200M|2.5GHz|3.1GHz|2|3MB',
   '15.6"|LED|1366x768|HD|1|0|', '1|Intel|HD Graphics 4600||||1^2|nVidia|GeForce GT 740M|2GB|DDR3||1',
   '1|128GB|SSD||1^2|1TB|HDD|5400rpm|1', '8GB|DDR3|1600MHz', '1|DVD-RW|1',
   '1|1|Microsoft Windows 8.1 Pro 64bit|1', '0||1', '1||1', 'Billentyűzet világítás', '24 hónap garancia'),
  (2, '102', 'HP', 'Pavilion 17', 'Pavilion HOT_PINK', 'AMD|A8-5550M|2.1GHz||4|4MB',
   '17.3"|LED|1600x900|HD+|0|1|3D Ready', '1|AMD|Radeon HD 8670M|1GB|DDR3||1',
   '1|500GB|HDD|7200rpm|1^2|32GB|Flash||1', '4096MB|DDR3', '1|Blu-Ray Combo|1', '1|1|Linux Ubuntu|1',
   '1|HSPA|1', '0||1', '', '12'),
  (3, '103', 'Samsung', 'Galaxy Tab', 'Galaxy Tab BROWN_CLEMENTINE WHITE', 'Samsung|Exynos 4412||||',
   '10.1"|IPS', '1|nVidia|Tegra 3||||1^2|Intel|HD Graphics 4000 + 1GB; shared||||1', '1|16GB|eMMC||1',
   '1GB', '0||1', '1|1|Android 4.1|1', '', '', '', ''),
  (4, '104', 'Dell', 'Latitude E6440', 'Latitude E6440 SILVER GRAY', 'Intel|Core i7-3632QM|2.2GHz||4|6MB',
   '14"|LED|1920x1080|FHD|1|1|', '1|ATI|Mobility Radeon HD 5470 512MB DDR3||||1^2|SiS|Integrated Mirage 3||||1',
   '1|256 GB|SSD|5400rpm|1', '16 GB|DDR3', '1|Super Multi|1',
   '1|1|Microsoft Windows 7 Home Premium 64bit|1^2|1|Linux|1', '0||1', '1|Van|1', 'háttérvilágítás', '36 hónap'),
  (5, '105', 'Asus', 'ET2221', '', '', '', '', '', '', '', '1|0||1', '', '', '', '6 hónap');

INSERT INTO categories (cat_id, cat_category_name, cat_category_level, cat_category_parent_id) VALUES
  (1, 'Laptop', 0, -1), (2, 'Tablet', 0, -1), (3, 'Minden egyben PC - AIO PC', 0, -1), (4, 'Lenovo Laptop', 1, 1);
INSERT INTO product_categories (prod_cat_type_id, prod_cat_product_id, prod_cat_category_id) VALUES
  (0, 1, 4), (0, 1, 1), (0, 2, 1), (0, 3, 2), (0, 4, 1), (0, 5, 3);

-- The SK site's words; the all-in-one category's name holds a path separator there.
INSERT INTO laptop_adatbazis_forditasok (szocikk, `language`, forditas) VALUES
  ('Egyéb', 'HU', 'Egyéb'), ('Integrált', 'HU', 'Integrált'),
  ('Egyéb', 'SK', 'Iné'), ('Integrált', 'SK', 'Integrovaná'),
  ('Laptop', 'SK', 'Notebook'), ('Tablet', 'SK', 'Tablet'), ('Minden egyben PC - AIO PC', 'SK', 'All-in-one PC/AIO'),
  ('Matt', 'SK', 'Matný'), ('Fényes', 'SK', 'Lesklý'), ('Igen', 'SK', 'Áno'), ('Nem', 'SK', 'Nie'),
  ('SSD', 'SK', 'SSD'), ('Flash', 'SK', 'Flash'), ('HDD', 'SK', 'HDD'), ('DVD', 'SK', 'DVD'),
  ('Blu-Ray', 'SK', 'Blu-Ray'), ('Optikai meghajtó nélkül', 'SK', 'Bez optickej mechaniky'),
  ('Microsoft Windows 8.1 Pro', 'SK', 'Microsoft Windows 8.1 Pro'), ('Linux', 'SK', 'Linux'),
  ('Android', 'SK', 'Android'), ('Microsoft Windows 7 Home Premium', 'SK', 'Microsoft Windows 7 Home Premium'),
  ('Operációs rendszer nélkül', 'SK', 'Bez operačného systému'), ('Fekete', 'SK', 'Čierna'),
  ('Pink', 'SK', 'Ružová'), ('Clementine barna', 'SK', 'Hnedá'), ('Ezüst', 'SK', 'Strieborná');
