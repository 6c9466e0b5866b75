-- Why the connected role may not run `runvane-fleet sql`, one row per
-- reason; none for a role made by `runvane-fleet grant-reader`. A role that
-- could write anything, read the server's files, keep large objects or
-- signal other sessions is refused: a read-only transaction stops none of
-- these.
SELECT 'it is a superuser' AS why
FROM pg_roles WHERE rolname = current_user AND rolsuper
UNION ALL
SELECT 'it owns or may write ' || c.relname
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE n.nspname = current_schema()
  AND c.relname IN ('computers', 'scans', 'lists', 'line_sets', 'set_lines', 'schema_version',
                    'machines', 'snapshots', 'lines', 'latest_lines')
  AND (pg_has_role(c.relowner, 'USAGE')
       OR has_table_privilege(c.oid, 'INSERT, UPDATE, DELETE, TRUNCATE, REFERENCES, TRIGGER'))
UNION ALL
SELECT 'it is a member of ' || r.rolname
FROM pg_roles r
WHERE r.rolname IN ('pg_read_server_files', 'pg_write_server_files', 'pg_execute_server_program',
                    'pg_signal_backend', 'pg_checkpoint', 'pg_write_all_data')
  AND pg_has_role(r.oid, 'MEMBER')
UNION ALL
SELECT 'it may call ' || p.oid::regprocedure::text
FROM pg_proc p
WHERE (p.proname LIKE 'lo\_%' OR p.proname IN ('loread', 'lowrite') OR p.proname LIKE 'dblink%'
       OR p.proname LIKE 'pg\_read\_%file' OR p.proname LIKE 'pg\_ls\_%' OR p.proname = 'pg_stat_file'
       OR p.proname IN ('pg_terminate_backend', 'pg_cancel_backend', 'pg_reload_conf')
       OR p.proname LIKE 'pg\_%advisory\_%')
  AND has_function_privilege(p.oid, 'EXECUTE')
