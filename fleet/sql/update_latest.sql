-- The new snapshot becomes the machine's latest when it is newer.
UPDATE computers SET latest_scan = $2
WHERE id = $1
  AND (latest_scan IS NULL OR (SELECT s.taken FROM scans s WHERE s.id = computers.latest_scan) < $3)
