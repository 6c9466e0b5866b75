-- One row per machine, per snapshot of a machine and per line of a
-- snapshot. {{id}} is the dialect's generated integer key (sql_texts.cpp).
CREATE TABLE computers (
  id {{id}},
  name TEXT NOT NULL UNIQUE,
  -- The snapshot with the newest time, kept at ingest so that the
  -- questions about "now" need no search for it.
  latest_scan BIGINT
);

CREATE TABLE scans (
  id {{id}},
  computer BIGINT NOT NULL REFERENCES computers (id),
  taken TEXT NOT NULL,  -- ISO 8601 in UTC: "2026-12-13T09:30:15Z"
  source TEXT NOT NULL,
  -- A machine is described once per moment: a report ingested again adds nothing.
  UNIQUE (computer, taken)
);

-- The lists' titles as the reports write them, by window order.
CREATE TABLE lists (
  id INTEGER PRIMARY KEY,
  title TEXT NOT NULL
);

CREATE TABLE scan_lines (
  scan BIGINT NOT NULL REFERENCES scans (id),
  list_id INTEGER NOT NULL REFERENCES lists (id),
  position INTEGER NOT NULL,
  line TEXT NOT NULL,
  name TEXT NOT NULL,
  version TEXT,
  -- The forms requirements compare: lower case, single spaces.
  name_key TEXT NOT NULL,
  line_key TEXT NOT NULL,
  PRIMARY KEY (scan, list_id, position)
);

-- "Which machines have a line of this name": missing and versions.
CREATE INDEX scan_lines_by_name ON scan_lines (name_key, scan);
CREATE INDEX scan_lines_by_line ON scan_lines (line_key, scan);
CREATE INDEX computers_by_latest_scan ON computers (latest_scan);
