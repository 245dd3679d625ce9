-- The receiver base. Ids are never reused (update files name receivers by
-- id); names are indexed in the order the program lists and searches them,
-- without regard to letter case.
CREATE TABLE vorlins (
  reciever_id INTEGER PRIMARY KEY AUTOINCREMENT,
  reciever_name TEXT,
  reciever_codes TEXT
);
CREATE INDEX vorlins_by_name ON vorlins (reciever_name COLLATE UNICODE_NOCASE);
