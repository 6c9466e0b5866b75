SELECT list_id, line FROM scan_lines WHERE scan = $1 ORDER BY list_id, position
