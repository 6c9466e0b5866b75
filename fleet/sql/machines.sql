SELECT c.name AS machine, s.taken AS last_taken,
       (SELECT COUNT(*) FROM scans x WHERE x.computer = c.id) AS snapshots,
       (SELECT COUNT(*) FROM set_lines l WHERE l.line_set = s.line_set AND l.list_id = 0) AS net_frameworks,
       (SELECT COUNT(*) FROM set_lines l WHERE l.line_set = s.line_set AND l.list_id = 1) AS vc_redist,
       (SELECT COUNT(*) FROM set_lines l WHERE l.line_set = s.line_set AND l.list_id = 2) AS odbc,
       (SELECT COUNT(*) FROM set_lines l WHERE l.line_set = s.line_set AND l.list_id = 3) AS legacy
FROM computers c JOIN scans s ON s.id = c.latest_scan
