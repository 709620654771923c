-- The plant database's schemas, one per business area.
CREATE SCHEMA IF NOT EXISTS talvo;      -- system-wide: configuration, session rows, scratch lists
CREATE SCHEMA IF NOT EXISTS talvo_fis;  -- companies and accounting
CREATE SCHEMA IF NOT EXISTS talvo_mat;  -- materials, warehouses, movement types
CREATE SCHEMA IF NOT EXISTS talvo_pcp;  -- production planning and control
CREATE SCHEMA IF NOT EXISTS talvo_pec;  -- livestock, slaughter, deboning weighings
CREATE SCHEMA IF NOT EXISTS talvo_rh;   -- employees
CREATE SCHEMA IF NOT EXISTS talvo_ven;  -- products, receptions, sales orders, label layouts
