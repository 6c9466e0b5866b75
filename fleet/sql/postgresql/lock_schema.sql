-- One process migrates at a time; another waits here, then finds the
-- steps recorded and applies none.
LOCK TABLE schema_version IN SHARE ROW EXCLUSIVE MODE
