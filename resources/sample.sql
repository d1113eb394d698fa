-- The sample database that the first start offers as alias "Sample". It shows every field
-- type the program names and every index option SQLite can express, with values that try the
-- results window: memo text, binary data with zero bytes, a picture, NULLs, a long BLOB.
BEGIN;

-- Every declared type of the type table, one column each.
CREATE TABLE "All Types" (
  id          INTEGER PRIMARY KEY AUTOINCREMENT,
  name        VARCHAR(30) NOT NULL,
  code        CHAR(4),
  small       SMALLINT,
  whole       INTEGER,
  unsigned16  WORD,
  big         BIGINT,
  flag        BOOLEAN,
  ratio       REAL,
  amount      MONEY,
  exact       DECIMAL(12,2),
  day         DATE,
  at_time     TIME,
  stamp       TIMESTAMP,
  fixed_bin   BINARY(8),
  var_bin     VARBINARY(16),
  data        BLOB,
  notes       TEXT,
  picture     GRAPHIC,
  formatted   FMTMEMO,
  typed       TYPEDBINARY,
  other       UUID
);
INSERT INTO "All Types" VALUES
  (1, 'First row', 'A001', -12, 123456, 65535, 9007199254740993, 1, 3.25, 19.99, 1234.50,
   '2024-02-29', '13:45:00', '2024-02-29 13:45:00',
   x'0001020300FFFE00', x'DEAD00BEEF',
   x'48656C6C6F00576F726C64', 'A memo with' || char(13,10) || 'two lines.',
   x'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC0000001A4944415478DA636058C0F01F0CD018D845A1125835310CA45100F2CC8DA0C20BB65E0000000049454E44AE426082',
   '{\rtf1\ansi Formatted {\b bold} text.}', x'0100000002000000', 'c0ffee00-0000-4000-8000-000000000001'),
  (2, 'All NULLs', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
   NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (3, 'Empty values', '', 0, 0, 0, 0, 0, 0.0, 0, 0, '', '', '', x'', x'', x'', '', x'', '', x'', '');

-- Customers: a one-field primary key, unique, case-insensitive, descending, expression
-- and partial indexes.
CREATE TABLE Customers (
  CustNo   INTEGER PRIMARY KEY,
  Company  VARCHAR(40) NOT NULL,
  Email    VARCHAR(60),
  City     VARCHAR(30),
  Country  VARCHAR(30),
  Since    DATE,
  Balance  MONEY
);
CREATE UNIQUE INDEX ByEmail ON Customers (Email);
CREATE INDEX ByCompany ON Customers (Company COLLATE NOCASE);
CREATE INDEX BySince ON Customers (Since DESC);
CREATE INDEX ByCityUpper ON Customers (upper(City), Country);
CREATE INDEX Debtors ON Customers (Balance) WHERE Balance < 0 AND Country <> 'Nowhere (really)';
INSERT INTO Customers VALUES
  (1001, 'Kauai Dive Shoppe', 'info@kauai.example', 'Kapaa', 'US', '1994-04-12', 250.00),
  (1002, 'Unisco', 'sales@unisco.example', 'Freeport', 'Bahamas', '1995-01-08', -10.50),
  (1003, 'Sight Diver', NULL, 'Kato Paphos', 'Cyprus', '1996-11-20', 0),
  (1004, 'Cayman Divers World', 'world@cayman.example', 'Grand Cayman', NULL, NULL, -99.95);

-- Orders and their lines: a table whose name needs quoting, with a two-field primary key.
CREATE TABLE Orders (
  OrderNo  INTEGER PRIMARY KEY,
  CustNo   INTEGER NOT NULL REFERENCES Customers (CustNo),
  SaleDate DATETIME NOT NULL,
  Total    DECIMAL(10,2),
  Comment  MEMO
);
CREATE INDEX "Orders by customer" ON Orders (CustNo, SaleDate DESC);
INSERT INTO Orders VALUES
  (1, 1001, '2024-01-05 10:00:00', 120.00, 'Delivered by boat.'),
  (2, 1002, '2024-01-06 11:30:00', 45.50, NULL),
  (3, 1001, '2024-02-01 09:15:00', 7.25, 'Customer asked for a "gift" wrap;' || char(13,10) || 'done.');

CREATE TABLE "Order Lines" (
  OrderNo  INTEGER NOT NULL,
  LineNo   SMALLINT NOT NULL,
  Part     VARCHAR(20) NOT NULL,
  Qty      INTEGER NOT NULL DEFAULT 1,
  Price    NUMERIC(8,2),
  PRIMARY KEY (OrderNo, LineNo)
);
INSERT INTO "Order Lines" VALUES
  (1, 1, 'Fins', 2, 40.00), (1, 2, 'Mask', 1, 40.00), (2, 1, 'Snorkel', 1, 45.50),
  (3, 1, 'Strap', 1, 7.25);

-- Parts: a key of text without rowid, case-insensitive.
CREATE TABLE Parts (
  PartCode TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  Title    NVARCHAR(50),
  Weight   FLOAT
) WITHOUT ROWID;
INSERT INTO Parts VALUES ('FINS', 'Fins, pair', 1.2), ('mask', 'Mask', 0.4),
  ('Snorkel', 'Snorkel', 0.2), ('strap', 'Spare strap', 0.05);

-- Attachments: no index at all; long and short BLOBs side by side.
CREATE TABLE Attachments (
  Name     VARCHAR(40),
  Kind     CHARACTER VARYING(10),
  Content  BLOB,
  Thumb    IMAGE
);
INSERT INTO Attachments VALUES
  ('ten thousand bytes', 'binary', randomblob(10000), NULL),
  ('twenty bytes', 'binary', x'000102030405060708090A0B0C0D0E0F00FF00FF', NULL),
  ('picture', 'png', NULL,
   x'89504E470D0A1A0A0000000D49484452000000080000000808020000004B6D29DC0000001A4944415478DA636058C0F01F0CD018D845A1125835310CA45100F2CC8DA0C20BB65E0000000049454E44AE426082'),
  ('text with a zero', 'text', CAST('before' || char(0) || 'after' AS BLOB), NULL);

-- An empty table.
CREATE TABLE "Audit Log" (
  Entry    INTEGER PRIMARY KEY,
  Logged   TIMESTAMP NOT NULL,
  Message  TEXT
);

-- A view over two tables.
CREATE VIEW "Order Summary" AS
  SELECT o.OrderNo, c.Company, o.SaleDate, o.Total,
         (SELECT count(*) FROM "Order Lines" l WHERE l.OrderNo = o.OrderNo) AS Lines
  FROM Orders o JOIN Customers c ON c.CustNo = o.CustNo;

COMMIT;
