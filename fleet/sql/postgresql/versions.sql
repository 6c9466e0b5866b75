-- As sql/versions.sql, machine by machine as in latest_lines_named.sql.
SELECT l.version, COUNT(DISTINCT c.id) AS machines
FROM computers c
CROSS JOIN LATERAL (SELECT s.line_set FROM scans s WHERE s.id = c.latest_scan OFFSET 0) AS s
CROSS JOIN LATERAL (SELECT x.version FROM set_lines x WHERE x.line_set = s.line_set AND x.name_key = $1 OFFSET 0) AS l
GROUP BY l.version
