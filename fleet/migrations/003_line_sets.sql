-- Snapshots share their lines: a set of lines is stored once, under the
-- SHA-256 digest of its text (ingest.cpp), and every snapshot refers to
-- one. A machine whose runtimes did not change since its last report costs
-- a row of scans, not its lines again.
CREATE TABLE line_sets (
  id {{id}},
  digest TEXT NOT NULL UNIQUE
);

CREATE TABLE set_lines (
  line_set BIGINT NOT NULL REFERENCES line_sets (id),
  list_id INTEGER NOT NULL REFERENCES lists (id),
  position INTEGER NOT NULL,
  line TEXT NOT NULL,
  name TEXT NOT NULL,
  version TEXT,
  -- The forms requirements compare: lower case, single spaces.
  name_key TEXT NOT NULL,
  line_key TEXT NOT NULL,
  PRIMARY KEY (line_set, list_id, position)
);

-- "Which sets hold a line of this name": missing and versions.
CREATE INDEX set_lines_by_name ON set_lines (name_key, line_set);
CREATE INDEX set_lines_by_line ON set_lines (line_key, line_set);

ALTER TABLE scans ADD COLUMN line_set BIGINT REFERENCES line_sets (id);

-- Each snapshot stored before becomes a set of its own, under a name no
-- digest can have.
INSERT INTO line_sets (digest) SELECT 'scan:' || id FROM scans ORDER BY id;
UPDATE scans SET line_set = (SELECT ls.id FROM line_sets ls WHERE ls.digest = 'scan:' || scans.id);
INSERT INTO set_lines (line_set, list_id, position, line, name, version, name_key, line_key)
SELECT s.line_set, l.list_id, l.position, l.line, l.name, l.version, l.name_key, l.line_key
FROM scan_lines l JOIN scans s ON s.id = l.scan;

-- The documented views keep their names and columns.
DROP VIEW lines;
DROP VIEW latest_lines;
DROP TABLE scan_lines;

CREATE VIEW lines AS
SELECT s.id AS snapshot, t.title AS list, l.line, l.name, l.version
FROM scans s JOIN set_lines l ON l.line_set = s.line_set JOIN lists t ON t.id = l.list_id;

CREATE VIEW latest_lines AS
SELECT c.name AS machine, t.title AS list, l.line, l.name, l.version
FROM computers c JOIN scans s ON s.id = c.latest_scan JOIN set_lines l ON l.line_set = s.line_set
JOIN lists t ON t.id = l.list_id;
