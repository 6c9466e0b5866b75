-- PostgreSQL only: a snapshot stored in one call, so that an ingest waits
-- for one round trip to the server per report instead of nine. The steps of
-- StoreSnapshot (ingest.cpp), which SQLite runs in the program itself. The
-- function's block is a subtransaction: a report that fails is rolled back
-- alone and its error comes back as text, so the batch around it goes on.
--   'added', 'present', 'retry' (a deadlock: try again), 'refused: why'
CREATE FUNCTION runvane_store_snapshot(p_machine TEXT, p_taken TEXT, p_source TEXT, p_digest TEXT, p_lines TEXT)
RETURNS TEXT LANGUAGE plpgsql AS $$
DECLARE
  v_computer BIGINT;
  v_set BIGINT;
  v_scan BIGINT;
BEGIN
  INSERT INTO computers (name) VALUES (p_machine) ON CONFLICT (name) DO NOTHING;
  SELECT id INTO v_computer FROM computers WHERE name = p_machine;
  IF EXISTS (SELECT 1 FROM scans WHERE computer = v_computer AND taken = p_taken) THEN
    RETURN 'present';
  END IF;
  INSERT INTO line_sets (digest) VALUES (p_digest) ON CONFLICT (digest) DO NOTHING RETURNING id INTO v_set;
  IF v_set IS NULL THEN
    SELECT id INTO v_set FROM line_sets WHERE digest = p_digest;
  ELSE
    INSERT INTO set_lines (line_set, list_id, position, line, name, version, name_key, line_key)
    SELECT v_set, (e ->> 0)::integer, (e ->> 1)::integer, e ->> 2, e ->> 3, e ->> 4, e ->> 5, e ->> 6
    FROM json_array_elements(p_lines::json) AS e;
  END IF;
  INSERT INTO scans (computer, taken, source, line_set) VALUES (v_computer, p_taken, p_source, v_set)
  ON CONFLICT (computer, taken) DO NOTHING RETURNING id INTO v_scan;
  IF v_scan IS NULL THEN
    -- Another ingest stored this moment meanwhile: undo the set made here.
    RAISE EXCEPTION 'present' USING ERRCODE = 'RVPRS';
  END IF;
  UPDATE computers SET latest_scan = v_scan
  WHERE id = v_computer
    AND (latest_scan IS NULL OR (SELECT s.taken FROM scans s WHERE s.id = computers.latest_scan) < p_taken);
  RETURN 'added';
EXCEPTION
  WHEN SQLSTATE 'RVPRS' THEN RETURN 'present';
  WHEN deadlock_detected OR serialization_failure OR lock_not_available THEN RETURN 'retry';
  WHEN OTHERS THEN RETURN 'refused: ' || SQLERRM;
END
$$;

-- Only the roles that own the tables store snapshots.
REVOKE EXECUTE ON FUNCTION runvane_store_snapshot(TEXT, TEXT, TEXT, TEXT, TEXT) FROM PUBLIC;
