-- The receiver base: plain SQLite that any SQLite program can read and
-- write. Ids are never reused (update files name receivers by id).
-- reciever_key holds the name in Vorlin's letter-case-blind order; Vorlin
-- fills it (and adds its index and trigger when a base lacks them) when it
-- opens the base, so rows that other programs add or rename are found too.
CREATE TABLE vorlins (
  reciever_id INTEGER PRIMARY KEY AUTOINCREMENT,
  reciever_name TEXT,
  reciever_codes TEXT,
  reciever_key TEXT
);
