-- As sql/lines_named.sql; PostgreSQL's LIKE minds case, ILIKE does not.
SELECT snapshot, list, line FROM lines
WHERE name ILIKE $1 ESCAPE '\' OR line ILIKE $2 ESCAPE '\'
