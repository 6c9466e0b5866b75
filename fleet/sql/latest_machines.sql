SELECT c.name AS machine, s.taken AS last_taken
FROM computers c JOIN scans s ON s.id = c.latest_scan
