-- Every snapshot, or those of one machine ($1; NULL: all).
SELECT s.id AS snapshot, c.name AS machine, s.taken
FROM scans s JOIN computers c ON c.id = s.computer
WHERE CAST($1 AS TEXT) IS NULL OR c.name = CAST($1 AS TEXT)
