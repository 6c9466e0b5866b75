SELECT COUNT(*) AS tables FROM pg_tables WHERE schemaname = current_schema() AND tablename = 'schema_version'
