-- The plant database with the demo plant, as the local cluster and the tests use it.
\set ON_ERROR_STOP 1
\ir install.sql
\ir demo/demo.sql
