INSERT INTO lists (id, title) VALUES ($1, $2) ON CONFLICT (id) DO NOTHING
