SELECT l.list_id, l.line FROM scans s JOIN set_lines l ON l.line_set = s.line_set
WHERE s.id = $1 ORDER BY l.list_id, l.position
