-- The latest lines of a name, or equal to it, on every machine ($1 in the
-- compared form).
SELECT c.name AS machine, l.list_id, l.position, l.line
FROM scan_lines l JOIN computers c ON c.latest_scan = l.scan
WHERE l.name_key = $1 OR l.line_key = $1
