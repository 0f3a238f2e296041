CREATE INDEX soi_place ON soi (state, zipcode, agi_stub);
