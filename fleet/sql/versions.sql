-- How many machines have each version of a name in their latest snapshot,
-- machine by machine as in latest_lines_named.
SELECT l.version, COUNT(DISTINCT c.id) AS machines
FROM computers c CROSS JOIN scans s CROSS JOIN set_lines l
WHERE s.id = c.latest_scan AND l.line_set = s.line_set AND l.name_key = $1
GROUP BY l.version
