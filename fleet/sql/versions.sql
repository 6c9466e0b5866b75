-- How many machines have each version of a name in their latest snapshot.
SELECT l.version, COUNT(DISTINCT c.id) AS machines
FROM scan_lines l JOIN computers c ON c.latest_scan = l.scan
WHERE l.name_key = $1
GROUP BY l.version
