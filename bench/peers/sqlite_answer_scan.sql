-- The same answer as if the table had no index: every row is read.
SELECT state, agi_stub, a00200 * 1000 FROM soi NOT INDEXED
WHERE state IN ('CA', 'TX') AND zipcode IN ('0', '00000')
ORDER BY agi_stub, state;
