-- The two state-total places, six bands, salaries and wages amount.
SELECT state, agi_stub, a00200 * 1000 FROM soi
WHERE state IN ('CA', 'TX') AND zipcode IN ('0', '00000')
ORDER BY agi_stub, state;
