-- The documented views that `runvane-fleet sql` queries.
CREATE VIEW machines AS
SELECT c.name AS machine,
       (SELECT COUNT(*) FROM scans s WHERE s.computer = c.id) AS snapshots,
       (SELECT s.taken FROM scans s WHERE s.id = c.latest_scan) AS last_taken
FROM computers c;

CREATE VIEW snapshots AS
SELECT s.id AS snapshot, c.name AS machine, s.taken, s.source
FROM scans s JOIN computers c ON c.id = s.computer;

CREATE VIEW lines AS
SELECT l.scan AS snapshot, t.title AS list, l.line, l.name, l.version
FROM scan_lines l JOIN lists t ON t.id = l.list_id;

CREATE VIEW latest_lines AS
SELECT c.name AS machine, t.title AS list, l.line, l.name, l.version
FROM computers c JOIN scan_lines l ON l.scan = c.latest_scan JOIN lists t ON t.id = l.list_id;
