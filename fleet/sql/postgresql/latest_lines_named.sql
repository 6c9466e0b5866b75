-- As sql/latest_lines_named.sql. PostgreSQL's planner cannot tell that
-- latest_scan picks one snapshot in twenty and would read the name's lines
-- of every set; LATERAL asks for them machine by machine (OFFSET 0 keeps
-- the planner from folding the subquery back into a join).
SELECT c.name AS machine, l.list_id, l.position, l.line
FROM computers c
JOIN scans s ON s.id = c.latest_scan
CROSS JOIN LATERAL (
  SELECT x.list_id, x.position, x.line
  FROM set_lines x
  WHERE x.line_set = s.line_set AND (x.name_key = $1 OR x.line_key = $1)
  OFFSET 0
) AS l
