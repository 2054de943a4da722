-- Two laptops for the description tests: 1 has nearly every feature, modules and
-- blogs on the HU site; 2 is sparse, with a legacy memory text and an SK module.
INSERT INTO laptop_adatbazis (id, gyarto, nev, processzor, kijelzo, memoria, merevlemez, grafikus_kartya,
  optikai_meghajto, wifi, usb, kartyaolvaso, hdmi, vga, webkamera, esata, express_card, bluetooth, lan, tv, `3g`,
  ujjlenyomat_olvaso, kulonlegessegek, kiegeszitok, akkumulator, operacios_rendszer, garancia, `status`, billentyuzet)
VALUES
  (1, 'Lenovo', 'Z510', 'Intel|Core i7-4702MQ i5|2.2GHz|3.2GHz|4|6MB', '15.6"|FULL HD|1920x1080|1|0|1|3D IPS',
   '8GB|DDR3|', '1|1000 GB|SATA|5400rpm|1^2|128 GB|SSD||2', '1|AMD|Radeon HD 8750M|2GB|GDDR5||1',
   '1|Blu-ray Combo|1', '1|802.11 ac|1', '1|1|USB 2.0|2', '0||0', '1|HDMI van|1', '0||0', '', '0||0', '0||0',
   '0||0', '0||0', '0||0', '0||0', '1|Ujjlenyomat olvasó|1', 'Háttérvilágítás', '', '6 cellás|5 óra',
   '1|1|Windows 8 64 bit|1^2|0|Android 4.4|1^3|1|Ubuntu Linux|1', '24 hónap', 'Raktáron', '1|magyar|1'),
  (2, 'HP', 'Mini', 'AMD|A8-5545M|1.7GHz||4|', '', '4 GB RAM', '', '1|nVidia|GeForce GT 740M|2GB|DDR3||1',
   '', '1||1', '1|1|USB 3.0|1', '', '', '', '', '', '', '', '', '', '', '', '', 'Táska', '|4 óra', '', '12 hónap',
   'Raktáron', '');

INSERT INTO parameters (param_id, param_product_id, param_product_type_id, param_key, param_value) VALUES
  (10, 1, 0, 'Súly', '2.1 kg'), (11, 1, 0, 'Dokkoló', ''), (12, 1, 0, '', 'x'), (13, 1, 1, 'Tartozék', 'y');

INSERT INTO extra_jellemzo (ex_id, ex_site, ex_text, ex_product_type_id, ex_product_id) VALUES
  (1, 'hu', 'Első', 0, 1), (2, 'sk', 'Prvé', 0, 1), (3, 'hu', 'Második', 0, 1), (4, 'hu', 'Tartozék', 1, 1);

INSERT INTO modules_hu (mod_id, mod_position, mod_box_caption, mod_box_caption_visible, mod_text,
  mod_product_type_id, mod_product_id) VALUES
  (1, 'top', 'Akció', 1, '<p>Olcsó</p>', 0, 1),
  (2, 'top', 'Rejtett', 0, '<p>Sima</p>', 0, 1),
  (3, 'bottom', '', 0, 'Lent', 0, 1),
  (4, 'processzor_top', 'CPU', 1, 'Gyors', 0, 1),
  (5, 'processzor_bottom', '', 0, 'Hűvös', 0, 1),
  (6, 'top', 'Másé', 1, 'x', 0, 2),
  (7, 'top', 'Tartozéké', 1, 'y', 1, 1);

INSERT INTO modules_sk (mod_id, mod_position, mod_box_caption, mod_box_caption_visible, mod_text,
  mod_product_type_id, mod_product_id) VALUES
  (1, 'top', 'Akcia', 1, '<p>Lacné</p>', 0, 2);

INSERT INTO blogs (blog_id, blog_title, blog_url, blog_text, blog_site) VALUES
  (1, 'Első blog', 'http://b.hu/1', '<p>Egy</p>', 'hu'),
  (2, 'SK blog', 'http://b.sk/2', '<p>Dva</p>', 'sk'),
  (3, 'Harmadik', 'http://b.hu/3', '<p>Három</p>', 'hu');

INSERT INTO product_blogs (prod_blog_id, prod_blog_blog_id, prod_blog_product_type_id, prod_blog_product_id) VALUES
  (1, 3, 0, 1), (2, 2, 0, 1), (3, 1, 0, 1), (4, 1, 0, 2);
