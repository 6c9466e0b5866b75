-- Statistics for the planner at once, not when autovacuum comes round.
ANALYZE computers, scans, line_sets, set_lines
