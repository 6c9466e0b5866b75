SELECT 1 FROM scans WHERE computer = $1 AND taken = $2
