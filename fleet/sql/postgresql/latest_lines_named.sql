-- As sql/latest_lines_named.sql. PostgreSQL's planner cannot tell that
-- latest_scan picks one snapshot in twenty and would read the name's lines
-- of every snapshot; LATERAL asks for them machine by machine (OFFSET 0
-- keeps the planner from folding the subquery back into a join).
SELECT c.name AS machine, l.list_id, l.position, l.line
FROM computers c
CROSS JOIN LATERAL (
  SELECT s.list_id, s.position, s.line
  FROM scan_lines s
  WHERE s.scan = c.latest_scan AND (s.name_key = $1 OR s.line_key = $1)
  OFFSET 0
) AS l
