-- One report stored by migrations/postgresql/004_store_snapshot.sql: machine,
-- taken, source, the SHA-256 of its lines, the lines as insert_set_lines takes them.
SELECT runvane_store_snapshot($1, $2, $3, $4, $5) AS stored
