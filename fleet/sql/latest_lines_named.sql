-- The latest lines of a name, or equal to it, on every machine ($1 in the
-- compared form). Machine by machine (CROSS JOIN keeps SQLite to that
-- order): a few lines of each latest snapshot, not the name's lines of
-- every snapshot ever taken.
SELECT c.name AS machine, l.list_id, l.position, l.line
FROM computers c CROSS JOIN scan_lines l
WHERE l.scan = c.latest_scan AND (l.name_key = $1 OR l.line_key = $1)
