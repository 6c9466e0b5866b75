-- As sql/latest_lines_named.sql. PostgreSQL's planner cannot tell that
-- latest_scan picks one snapshot in twenty and would read every snapshot
-- and the name's lines of every set; LATERAL asks for each machine's latest
-- snapshot by its key and then its set's lines (OFFSET 0 keeps the planner
-- from folding the subqueries back into joins).
SELECT c.name AS machine, l.list_id, l.position, l.line
FROM computers c
CROSS JOIN LATERAL (SELECT s.line_set FROM scans s WHERE s.id = c.latest_scan OFFSET 0) AS s
CROSS JOIN LATERAL (
  SELECT x.list_id, x.position, x.line
  FROM set_lines x
  WHERE x.line_set = s.line_set AND (x.name_key = $1 OR x.line_key = $1)
  OFFSET 0
) AS l
