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

-- Members of a neighbourhood tool library: a one-field primary key, unique, case-insensitive,
-- descending, expression and partial indexes.
CREATE TABLE Members (
  MemberId  INTEGER PRIMARY KEY,
  FullName  VARCHAR(40) NOT NULL,
  Email     VARCHAR(60),
  Town      VARCHAR(30),
  Region    VARCHAR(30),
  Joined    DATE,
  Deposit   MONEY
);
CREATE UNIQUE INDEX MemberEmail ON Members (Email);
CREATE INDEX MemberName ON Members (FullName COLLATE NOCASE);
CREATE INDEX NewestFirst ON Members (Joined DESC);
CREATE INDEX TownRegion ON Members (upper(Town), Region);
CREATE INDEX OwingMembers ON Members (Deposit) WHERE Deposit < 0 AND Region <> 'Hill (north)';
INSERT INTO Members VALUES
  (501, 'Ottilie Brennwald', 'ottilie@brennwald.invalid', 'Lower Fenwick', 'Marsh Vale', '2019-03-14', 20.00),
  (502, 'Ravi Quennell', 'rq@quennell.invalid', 'Applecombe', 'Hill (north)', '2020-07-01', -4.75),
  (503, 'Mireille Oduya', NULL, 'Stonebridge', 'Marsh Vale', '2021-11-30', 0),
  (504, 'Tobias Fairweather-Lund', 'tobias@fwl.invalid', 'Applecombe', NULL, NULL, -12.40);

-- Loans of tools to members, and the items of each loan: a table whose name needs quoting,
-- with a two-field primary key, and an index whose name needs quoting too.
CREATE TABLE Loans (
  LoanId    INTEGER PRIMARY KEY,
  MemberId  INTEGER NOT NULL REFERENCES Members (MemberId),
  LentAt    DATETIME NOT NULL,
  Fee       DECIMAL(10,2),
  Remarks   MEMO
);
CREATE INDEX "Loans by member" ON Loans (MemberId, LentAt DESC);
INSERT INTO Loans VALUES
  (1, 501, '2024-03-02 09:40:00', 3.00, 'Returned clean and oiled.'),
  (2, 502, '2024-03-09 16:05:00', 1.50, NULL),
  (3, 501, '2024-04-20 11:20:00', 4.25, 'Asked for the "long" extension lead;' || char(13,10) || 'given.');

CREATE TABLE "Loan Items" (
  LoanId    INTEGER NOT NULL,
  ItemNo    SMALLINT NOT NULL,
  Tool      VARCHAR(20) NOT NULL,
  Qty       INTEGER NOT NULL DEFAULT 1,
  Rate      NUMERIC(8,2),
  PRIMARY KEY (LoanId, ItemNo)
);
INSERT INTO "Loan Items" VALUES
  (1, 1, 'Hedge trimmer', 1, 2.00), (1, 2, 'Rake', 1, 1.00), (2, 1, 'Stepladder', 1, 1.50),
  (3, 1, 'Extension lead', 2, 2.125);

-- Tools: a key of text without rowid, case-insensitive.
CREATE TABLE Tools (
  ToolCode  TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,
  Label     NVARCHAR(50),
  Weight    FLOAT
) WITHOUT ROWID;
INSERT INTO Tools VALUES ('LADDER', 'Stepladder, 5 steps', 6.8), ('rake', 'Rake', 1.1),
  ('Trimmer', 'Hedge trimmer', 3.4), ('lead', 'Extension lead, 20 m', 2.05);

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
CREATE VIEW "Loan Summary" AS
  SELECT l.LoanId, m.FullName, l.LentAt, l.Fee,
         (SELECT count(*) FROM "Loan Items" i WHERE i.LoanId = l.LoanId) AS Items
  FROM Loans l JOIN Members m ON m.MemberId = l.MemberId;

COMMIT;
