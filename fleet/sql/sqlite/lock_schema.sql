-- Nothing to take: the migration's transaction began with BEGIN IMMEDIATE,
-- which holds SQLite's one write lock already.
SELECT 1
