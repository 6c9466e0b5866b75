-- As sql/latest_machines.sql, each latest snapshot read by its key, not
-- every snapshot hashed (see latest_lines_named.sql).
SELECT c.name AS machine, s.taken AS last_taken
FROM computers c
CROSS JOIN LATERAL (SELECT s.taken FROM scans s WHERE s.id = c.latest_scan OFFSET 0) AS s
