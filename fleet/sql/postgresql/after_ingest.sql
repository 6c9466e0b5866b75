-- Statistics for the planner at once, not when autovacuum comes round.
ANALYZE computers, scans, scan_lines
