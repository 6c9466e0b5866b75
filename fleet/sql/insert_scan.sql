-- No row back when the machine already has a snapshot of that moment.
INSERT INTO scans (computer, taken, source, line_set) VALUES ($1, $2, $3, $4)
ON CONFLICT (computer, taken) DO NOTHING
RETURNING id
