-- The statements that make the role $1 one that may only read: it may
-- connect, and SELECT the four documented views (which read the tables
-- with their owner's rights). The large-object, server-signal and
-- advisory-lock functions, which every role may call by default, are taken
-- from PUBLIC in this database; the file functions are the superuser's
-- already. Taking functions from PUBLIC needs a superuser: run it as one.
SELECT format('GRANT CONNECT ON DATABASE %I TO %I', current_database(), CAST($1 AS TEXT)) AS statement
UNION ALL
SELECT format('GRANT USAGE ON SCHEMA %I TO %I', current_schema(), CAST($1 AS TEXT))
UNION ALL
SELECT format('GRANT SELECT ON machines, snapshots, lines, latest_lines TO %I', CAST($1 AS TEXT))
UNION ALL
SELECT format('REVOKE EXECUTE ON FUNCTION %s FROM PUBLIC', p.oid::regprocedure)
FROM pg_proc p
WHERE (p.proname LIKE 'lo\_%' OR p.proname IN ('loread', 'lowrite') OR p.proname LIKE 'dblink%'
       OR p.proname IN ('pg_terminate_backend', 'pg_cancel_backend') OR p.proname LIKE 'pg\_%advisory\_%')
  AND has_function_privilege('public', p.oid, 'EXECUTE')
