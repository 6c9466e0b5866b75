-- The latest lines of a name, or equal to it, on every machine ($1 in the
-- compared form). Machine by machine (CROSS JOIN keeps SQLite to that
-- order): a few lines of each latest set, not the name's lines of every
-- set ever stored.
SELECT c.name AS machine, l.list_id, l.position, l.line
FROM computers c CROSS JOIN scans s CROSS JOIN set_lines l
WHERE s.id = c.latest_scan AND l.line_set = s.line_set AND (l.name_key = $1 OR l.line_key = $1)
