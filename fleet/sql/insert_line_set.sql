-- No row back when a set of that digest is stored already.
INSERT INTO line_sets (digest) VALUES ($1) ON CONFLICT (digest) DO NOTHING RETURNING id
